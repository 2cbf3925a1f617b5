#include "windows/picker_placement.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace ostrel::desktop {
namespace {

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// A popup without a grab: the picker keeps closing by its zone, its timer or a choice, as it
// does on X11, instead of at the first click elsewhere.
void MakePopupOf(QWidget* picker, QWidget* mainWindow) {
    if (picker->windowType() != Qt::ToolTip) {
        picker->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    }
    picker->winId();
    mainWindow->winId();
    // Set each time: the main window's native window may have been made anew since.
    picker->windowHandle()->setTransientParent(mainWindow->windowHandle());
}

}  // namespace

bool PickerTakesNoKeyboard(const QWidget* picker) {
    return picker->windowType() == Qt::ToolTip;
}

void PlacePickerUnderZone(QWidget* picker, QWidget* mainWindow, const QWidget* zone, int drop) {
    if (OnWayland() && !picker->isVisible()) {
        MakePopupOf(picker, mainWindow);
    }
    // On Wayland only the offset from the main window counts, and that is the same.
    picker->move(mainWindow->pos() + zone->mapTo(mainWindow, QPoint(0, drop)));
}

}  // namespace ostrel::desktop
