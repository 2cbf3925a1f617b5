/*
 * Turns a press on a widget into a move of its window by filtering that widget's later mouse
 * events. Start notes the press and installs the filter, the first move past the drag distance is
 * offered to the window system, and if that fails each further move places the window until no
 * button is down.
 */
#include "window_drag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace ostrel::desktop {

WindowDrag::WindowDrag(QWidget* window) : QObject(window), window_(window) {}

void WindowDrag::Start(QWidget* source, QMouseEvent* event) {
    Stop();
    source_ = source;
    moving_ = false;
    pressPosition_ = event->globalPosition().toPoint();
    // The offset keeps the grabbed point under the pointer: pressed at (500, 300) with the window
    // at (480, 290) it is (20, 10), so a pointer at (520, 300) puts the window at (500, 290).
    grabOffset_ = pressPosition_ - window_->pos();
    source->installEventFilter(this);
}

bool WindowDrag::StartSystemMove() {
    QWindow* handle = window_->windowHandle();
    return handle != nullptr && handle->startSystemMove();
}

void WindowDrag::Stop() {
    if (source_ != nullptr) {
        source_->removeEventFilter(this);
    }
    source_ = nullptr;
    moving_ = false;
}

bool WindowDrag::eventFilter(QObject* watched, QEvent* event) {
    if (watched != source_) {
        return false;
    }
    if (event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        const QPoint position = move->globalPosition().toPoint();
        // No button is down, so the release never came through here; without this the window would
        // trail the pointer.
        if (move->buttons() == Qt::NoButton) {
            Stop();
            return false;
        }
        if (!moving_) {
            if ((position - pressPosition_).manhattanLength() < QApplication::startDragDistance()) {
                return false;
            }
            // Set before asking, so the window system is asked once per drag.
            moving_ = true;
            if (StartSystemMove()) {
                Stop();
                return true;
            }
        }
        window_->move(position - grabOffset_);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* release = static_cast<QMouseEvent*>(event);
        if (release->buttons() == Qt::NoButton) {
            Stop();
        }
    }
    return false;
}

}  // namespace ostrel::desktop
