#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <Qt>

class QMouseEvent;
class QWidget;

namespace ostrel::desktop {

// Moves a borderless window with the mouse, whichever button is held. For the left button the
// window system does the move where it can: it is told that the left button is held and ends
// the move when that button goes up, so any other button would leave the window stuck to the
// pointer. Other buttons, and window systems that cannot move windows (no window manager), move
// the window by hand until a button is released. The move begins only once the pointer has
// travelled the drag distance: a window manager that takes the pointer at the press would swallow
// the clicks and double clicks of the zones and lists that also start moves. Whether the window
// system's move, started with `button` held, ends when that button is released: X11 window managers
// are told that the left button is held, Wayland compositors end the move when every button is up.
bool SystemMoveFitsButton(Qt::MouseButton button, const QString& platformName);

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
    Qt::MouseButton button_ = Qt::NoButton;
    bool moving_ = false;
};

}  // namespace ostrel::desktop
