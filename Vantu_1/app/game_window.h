#pragma once

#include "core/game_platform.h"
#include "core/game_state.h"
#include "page_frame.h"

class QLabel;

namespace vantu {

class GameField;

// frmGame: the play field, the time bar and the score. It also keeps the held state of the
// arrows and the space bar for the steps to read.
class GameWindow : public PageFrame {
    Q_OBJECT
  public:
    explicit GameWindow(QWidget* parent = nullptr);

    void showScene(const GameScene& scene);
    HeldKeys heldKeys() const { return held_; }

    GameField* field() const { return field_; }
    QLabel* scoreLabel() const { return lblScore_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    bool setKey(int key, bool down);

    GameField* field_;
    QLabel* lblScore_;
    int timeBarWidth_ = 0;
    HeldKeys held_;
};

}  // namespace vantu
