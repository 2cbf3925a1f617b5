#pragma once

#include <QPoint>

class QWidget;

namespace ostrel::desktop {

// Places a picker (a small list window) under a zone of the main window, `drop` pixels below the
// zone's top. On X11 the picker is a window of its own put there on the screen. A Wayland client
// cannot place a window of its own, so there the picker becomes a popup of the main window,
// placed relative to it, and the compositor puts it under the zone.
void PlacePickerUnderZone(QWidget* picker, QWidget* mainWindow, const QWidget* zone, int drop);

// Whether the picker is such a popup, which the compositor never gives the keyboard.
bool PickerTakesNoKeyboard(const QWidget* picker);

}  // namespace ostrel::desktop
