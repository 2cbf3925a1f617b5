#include "windows/window_activation.h"

#include <QWidget>

#include "windows/x11_window_manager.h"

namespace ostrel::desktop {

void BringWindowBack(QWidget* window) {
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    // Window managers ignore or merely flag a plain application's activation.
    RequestActivation(*window);
}

}  // namespace ostrel::desktop
