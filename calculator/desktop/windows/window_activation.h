#pragma once

class QWidget;

namespace ostrel::desktop {

// Shows a calculator window and brings it to the user wherever it was left: out of the
// minimized state (a window manager's "Show desktop" or Iconify), raised, and activated. On X11
// the window manager itself is asked to activate it, since it decides about minimized windows.
void BringWindowBack(QWidget* window);

}  // namespace ostrel::desktop
