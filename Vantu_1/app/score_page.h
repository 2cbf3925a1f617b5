#pragma once

#include <cstdint>

#include "page_frame.h"

class QLabel;

namespace vantu {

class PageButton;

// frmExplain: the rules picture, the last and best scores, "Jouer" and the score submission.
class ScorePage : public PageFrame {
    Q_OBJECT
  public:
    explicit ScorePage(QWidget* parent = nullptr);

    void showScores(std::int32_t last, std::int32_t best);
    // A line about the profile (saved elsewhere, not saved, an old file kept); hidden when empty.
    void showNotice(const QString& text);

    QLabel* lastScoreLabel() const { return lblScore_; }
    QLabel* bestScoreLabel() const { return lblBest_; }
    QLabel* noticeLabel() const { return lblNotice_; }
    PageButton* playButton() const { return cmdPlay_; }
    PageButton* netButton() const { return cmdNet_; }

  signals:
    void playRequested();
    void submitRequested();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void highlight(PageButton* hovered);

    QLabel* lblBest_;
    QLabel* lblScore_;
    QLabel* lblNotice_;
    PageButton* cmdPlay_;
    PageButton* cmdNet_;
};

}  // namespace vantu
