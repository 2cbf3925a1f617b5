#pragma once

#include <QWidget>

namespace vantu {

// What the game's three windows share: the caption, the background, a fixed size with no
// minimise or maximise box, and the end of the program when the user closes one of them.
class PageFrame : public QWidget {
    Q_OBJECT
  public:
    PageFrame(const QSize& clientSize, QWidget* parent = nullptr);

    // The place where this window opens, centred on the screen.
    QPoint centredPlace() const;

  signals:
    // The user closed the window through its close box or window menu.
    void closedByUser();

  protected:
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace vantu
