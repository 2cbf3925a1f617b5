#include "window_drag.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace ostrel::desktop {

WindowDrag::WindowDrag(QWidget* window) : QObject(window), window_(window) {}

void WindowDrag::Start(QWidget* source, QMouseEvent* event) {
    if (QWindow* handle = window_->windowHandle(); handle != nullptr && handle->startSystemMove()) {
        return;
    }
    if (source_ != nullptr) {
        source_->removeEventFilter(this);
    }
    source_ = source;
    grabOffset_ = event->globalPosition().toPoint() - window_->pos();
    source->installEventFilter(this);
}

bool WindowDrag::eventFilter(QObject* watched, QEvent* event) {
    if (watched != source_) {
        return false;
    }
    if (event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        window_->move(move->globalPosition().toPoint() - grabOffset_);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* release = static_cast<QMouseEvent*>(event);
        if (release->buttons() == Qt::NoButton) {
            source_->removeEventFilter(this);
            source_ = nullptr;
        }
    }
    return false;
}

}  // namespace ostrel::desktop
