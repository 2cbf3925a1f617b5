/*
 * Maps Qt's tray activations to the tray's mouse message numbers and runs one of two callbacks for
 * them, with a busy flag held for the length of the callback so that an event loop inside it
 * cannot start another.
 */
#include "app/tray_messages.h"

#include <utility>

namespace ostrel::desktop {

int TrayMessageOf(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::Trigger:
            return kTrayLeftUp;
        case QSystemTrayIcon::DoubleClick:
            return kTrayLeftDoubleClick;
        case QSystemTrayIcon::Context:
            return kTrayRightUp;
        case QSystemTrayIcon::MiddleClick:
            return kTrayMiddleUp;
        // Any reason without a case here, Unknown included, becomes a mouse move, which Handle
        // ignores.
        default:
            return kTrayMouseMove;
    }
}

TrayMessageHandler::TrayMessageHandler(std::function<void()> showAllWindows,
                                       std::function<void()> openMenu)
    : showAllWindows_(std::move(showAllWindows)), openMenu_(std::move(openMenu)) {}

void TrayMessageHandler::Handle(int message) {
    if (busy_) {
        return;
    }
    busy_ = true;
    switch (message) {
        case kTrayLeftUp:
        case kTrayLeftDoubleClick:
        case kTrayRightDoubleClick:
            showAllWindows_();
            break;
        case kTrayRightUp:
            openMenu_();
            break;
        default:
            break;
    }
    busy_ = false;
}

}  // namespace ostrel::desktop
