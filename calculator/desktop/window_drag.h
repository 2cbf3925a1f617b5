#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QMouseEvent;
class QWidget;

namespace ostrel::desktop {

// Moves a borderless window with the mouse, whichever button is held. The window system does
// the move where it can; where it cannot (no window manager), the window follows the pointer
// until the button is released. The move begins only once the pointer has travelled the
// drag distance: a window manager that takes the pointer at the press would swallow the
// clicks and double clicks of the zones and lists that also start moves.
class WindowDrag : public QObject {
    Q_OBJECT
  public:
    explicit WindowDrag(QWidget* window);

    // A button went down on `source` (the window or one of its children); its move and release
    // events then reach this object through an event filter.
    void Start(QWidget* source, QMouseEvent* event);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Hands the move to the window system; false where it cannot take it.
    virtual bool StartSystemMove();

  private:
    void Stop();

    QWidget* window_;
    QPointer<QWidget> source_;
    QPoint pressPosition_;
    QPoint grabOffset_;
    bool moving_ = false;
};

}  // namespace ostrel::desktop
