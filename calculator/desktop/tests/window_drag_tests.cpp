/*
 * Feeds a WindowDrag hand-made mouse events and checks who moves the window: the window system,
 * the drag itself, or nobody. Each test starts the drag with a press, then sends moves and
 * releases to the window and compares its position with the one it had when shown. RecordingDrag
 * answers the system-move request with a fixed yes or no, so both outcomes can be tested without a
 * window manager.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "windows/window_drag.h"

namespace ostrel::desktop {
namespace {

// Records the hand-over to the window system instead of asking a real one.
class RecordingDrag : public WindowDrag {
  public:
    RecordingDrag(QWidget* window, bool systemTakesIt)
        : WindowDrag(window), systemTakesIt_(systemTakesIt) {}
    int systemMoves = 0;

  protected:
    bool StartSystemMove() override {
        ++systemMoves;
        // True makes the drag leave the window where it is; false makes it move the window by
        // hand.
        return systemTakesIt_;
    }

  private:
    bool systemTakesIt_;
};

void Send(QWidget* widget, QEvent::Type type, QPoint global, Qt::MouseButton button,
          Qt::MouseButtons held) {
    // Worked out afresh for each event, because the window may have moved since the last one and
    // the local point must still match the global one.
    const QPointF local = widget->mapFromGlobal(QPointF(global));
    QMouseEvent event(type, local, QPointF(global), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

class WindowDragTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window_.setGeometry(100, 100, 200, 100);
        window_.show();
        start_ = window_.pos();
    }

    // A press of `button` at the window's (10, 10), as the zones pass it on.
    void Press(WindowDrag& drag, Qt::MouseButton button) {
        // The global place of local (10, 10) in a window whose top left is at (100, 100), as SetUp
        // asks for.
        const QPoint global(110, 110);
        const QPointF local(10, 10);
        QMouseEvent press(QEvent::MouseButtonPress, local, QPointF(global), button, button,
                          Qt::NoModifier);
        // The press goes straight to the drag, but later events go to the window, so the drag has
        // to pick them up there.
        drag.Start(&window_, &press);
    }

    QWidget window_;
    QPoint start_;  // where the window system placed the window, frame included
};

TEST_F(WindowDragTest, APressAloneOrATremorLeavesClicksToTheZones) {
    RecordingDrag drag(&window_, true);
    Press(drag, Qt::LeftButton);
    Send(&window_, QEvent::MouseMove, QPoint(111, 110), Qt::NoButton, Qt::LeftButton);
    Send(&window_, QEvent::MouseButtonRelease, QPoint(111, 110), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(drag.systemMoves, 0);
    EXPECT_EQ(window_.pos(), start_);
}

TEST_F(WindowDragTest, OnlyTheLeftButtonHandsTheMoveToTheWindowSystem) {
    const int far = QApplication::startDragDistance() + 5;
    EXPECT_TRUE(SystemMoveFitsButton(Qt::LeftButton, QStringLiteral("xcb")));
    {
        RecordingDrag drag(&window_, true);
        Press(drag, Qt::LeftButton);
        Send(&window_, QEvent::MouseMove, QPoint(110 + far, 110), Qt::NoButton, Qt::LeftButton);
        // A second move in the same drag must not ask again, hence the count of 1. The window
        // stays put because the recorder accepts the move and does nothing.
        Send(&window_, QEvent::MouseMove, QPoint(120 + far, 110), Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(drag.systemMoves, 1);
        EXPECT_EQ(window_.pos(), start_);
    }
    // An X11 window manager would end a move started with these buttons only at a left release.
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        EXPECT_FALSE(SystemMoveFitsButton(button, QStringLiteral("xcb")));
        EXPECT_TRUE(SystemMoveFitsButton(button, QStringLiteral("wayland")));
        // The pass for the right button left the window displaced by (far, 20), so the next pass
        // has to put it back first.
        window_.move(start_);
        RecordingDrag drag(&window_, true);
        Press(drag, button);
        Send(&window_, QEvent::MouseMove, QPoint(110 + far, 130), Qt::NoButton, button);
        EXPECT_EQ(drag.systemMoves, 0);
        // The press was at (110, 110) and the pointer is now at (110 + far, 130). The whole way
        // counts, including the part below the drag distance.
        EXPECT_EQ(window_.pos(), start_ + QPoint(far, 20));
        Send(&window_, QEvent::MouseButtonRelease, QPoint(110 + far, 130), button, Qt::NoButton);
        Send(&window_, QEvent::MouseMove, QPoint(300, 300), Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(window_.pos(), start_ + QPoint(far, 20));
    }
}

TEST_F(WindowDragTest, ReleasingAnyButtonEndsAMoveByHand) {
    RecordingDrag drag(&window_, false);
    Press(drag, Qt::RightButton);
    const int far = QApplication::startDragDistance() + 5;
    Send(&window_, QEvent::MouseMove, QPoint(110 + far, 110), Qt::NoButton,
         Qt::RightButton | Qt::LeftButton);
    // The left button goes up while the right one is still held.
    Send(&window_, QEvent::MouseButtonRelease, QPoint(110 + far, 110), Qt::LeftButton,
         Qt::RightButton);
    // Were the drag still alive, this would put the window at start_ + (90, 90).
    Send(&window_, QEvent::MouseMove, QPoint(200, 200), Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(window_.pos(), start_ + QPoint(far, 0));
}

TEST_F(WindowDragTest, WithoutAWindowSystemMoveTheWindowFollowsThePointer) {
    RecordingDrag drag(&window_, false);
    Press(drag, Qt::LeftButton);
    const int far = QApplication::startDragDistance() + 5;
    Send(&window_, QEvent::MouseMove, QPoint(110 + far, 130), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(window_.pos(), start_ + QPoint(far, 20));
    Send(&window_, QEvent::MouseButtonRelease, QPoint(110 + far, 130), Qt::LeftButton,
         Qt::NoButton);
    Send(&window_, QEvent::MouseMove, QPoint(300, 300), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(window_.pos(), start_ + QPoint(far, 20));
    // The single request was refused, and the same mouse move that caused it already shifted the
    // window.
    EXPECT_EQ(drag.systemMoves, 1);
}

}  // namespace
}  // namespace ostrel::desktop
