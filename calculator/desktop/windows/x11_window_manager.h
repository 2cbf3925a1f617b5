#pragma once

class QWidget;

namespace ostrel::desktop {

// Requests sent straight to an X11 window manager (EWMH client messages), for what the toolkit
// leaves to it or tells it only once. Each is given as a direct user action: the calculator makes
// them only when the user asked for the window. Nothing happens on other window systems.

// Activates the window (_NET_ACTIVE_WINDOW), bringing it out of "Show desktop" or Iconify.
void RequestActivation(const QWidget& window);
// Keeps the window above the others (_NET_WM_STATE_ABOVE), even when the window manager had
// dropped that state, e.g. from its window menu.
void RequestKeepAbove(const QWidget& window);

}  // namespace ostrel::desktop
