#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QMouseEvent;
class QWidget;

namespace ostrel::desktop {

// Moves a borderless window with the mouse, whichever button is held. The window system does
// the move where it can; where it cannot (no window manager), the window follows the pointer
// until the button is released.
class WindowDrag : public QObject {
    Q_OBJECT
  public:
    explicit WindowDrag(QWidget* window);

    // Starts the move for a button press on `source` (the window or one of its children); move
    // and release events of `source` then reach this object through an event filter.
    void Start(QWidget* source, QMouseEvent* event);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* window_;
    QPointer<QWidget> source_;
    QPoint grabOffset_;
};

}  // namespace ostrel::desktop
