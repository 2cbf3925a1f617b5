/*
 * Follows one press at a time: Start records it and installs the filter, the filter turns mouse
 * moves into a window move, and Stop removes the filter again. Until the drag distance is reached,
 * events pass through untouched, so the source still sees its clicks.
 */
#include "windows/window_drag.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace ostrel::desktop {

bool SystemMoveFitsButton(Qt::MouseButton button, const QString& platformName) {
    return button == Qt::LeftButton || platformName.startsWith(QLatin1String("wayland"));
}

WindowDrag::WindowDrag(QWidget* window) : QObject(window), window_(window) {}

void WindowDrag::Start(QWidget* source, QMouseEvent* event) {
    // Takes the filter off an earlier source before source_ is overwritten.
    Stop();
    source_ = source;
    moving_ = false;
    button_ = event->button();
    pressPosition_ = event->globalPosition().toPoint();
    // Pressed at (210, 120) with the window at (200, 100), the offset is (10, 20); a pointer at
    // (260, 150) then puts the window at (250, 130).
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
        // No button is held any more, so the release never came through this filter.
        if (move->buttons() == Qt::NoButton) {
            Stop();
            return false;
        }
        if (!moving_) {
            if ((position - pressPosition_).manhattanLength() < QApplication::startDragDistance()) {
                return false;
            }
            moving_ = true;
            // Tried once per drag, as moving_ is already set; if refused, the moves below take
            // over.
            if (SystemMoveFitsButton(button_, QGuiApplication::platformName()) &&
                StartSystemMove()) {
                Stop();
                return true;
            }
        }
        window_->move(position - grabOffset_);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        // A release of any button ends the move: the window must not go on following a
        // pointer whose buttons the user no longer holds.
        Stop();
    }
    return false;
}

}  // namespace ostrel::desktop
