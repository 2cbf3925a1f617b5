#pragma once

#include <QPixmap>
#include <QWidget>

#include "core/game_state.h"

namespace vantu {

// Picture1: the play field with its frame, the objects, the mobile, its heading dot and
// "GAME OVER". Only what changed since the last scene is repainted.
class GameField : public QWidget {
    Q_OBJECT
  public:
    explicit GameField(QWidget* parent = nullptr);

    void showScene(const GameScene& scene);
    const GameScene& scene() const { return scene_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QRect mobileRect(const GameScene& scene) const;
    QRect dotRect(const GameScene& scene) const;

    GameScene scene_;
    QPixmap mobile_;
    QRect overRect_;
    bool shown_ = false;  // a first scene has been painted
};

}  // namespace vantu
