/*
 * Keeps a window within one screen's available area. FitOnScreen and ScreenAreaOf read the areas
 * afresh through ScreenAreas on each call, and the screen is picked by ChosenScreen. FittedPlace
 * is plain arithmetic on rectangles, which moves each axis on its own with MovedIn.
 */
#include "windows/screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace ostrel::desktop {
namespace {

qint64 Area(const QRect& rect) {
    // An empty intersection can have two negative sides, whose product would look like a real
    // area. The width is widened first so that the product cannot overflow an int.
    return rect.isEmpty() ? 0 : qint64{rect.width()} * rect.height();
}

qsizetype ChosenScreen(const QRect& frame, const QList<QRect>& areas, qsizetype primary) {
    qsizetype chosen = primary;
    qint64 most = 0;
    for (qsizetype i = 0; i < areas.size(); ++i) {
        const qint64 shared = Area(areas[i].intersected(frame));
        // Strictly greater: on a tie the earlier screen stays, and a frame that touches no screen
        // keeps the primary.
        if (shared > most) {
            most = shared;
            chosen = i;
        }
    }
    return chosen;
}

// In an area from 0 to 1920, a length of 300 starting at 1800 moves to 1620; a length of 2000
// first gives -80, then 0.
int MovedIn(int start, int length, int areaStart, int areaLength) {
    // Past the far edge first, so that a window larger than the area keeps its near edge in.
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

QList<QRect> ScreenAreas(qsizetype& primary) {
    QList<QRect> areas;
    primary = 0;
    const QScreen* primaryScreen = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen == primaryScreen) {
            // Taken before the append, this is the index the primary screen's area is about to
            // get.
            primary = areas.size();
        }
        areas.append(screen->availableGeometry());
    }
    return areas;
}

}  // namespace

QPoint FittedPlace(const QRect& frame, const QList<QRect>& areas, qsizetype primary) {
    if (areas.isEmpty() || primary < 0 || primary >= areas.size()) {
        return frame.topLeft();
    }
    const QRect area = areas[ChosenScreen(frame, areas, primary)];
    return {MovedIn(frame.x(), frame.width(), area.x(), area.width()),
            MovedIn(frame.y(), frame.height(), area.y(), area.height())};
}

void FitOnScreen(QWidget* window, QSize size) {
    qsizetype primary = 0;
    const QList<QRect> areas = ScreenAreas(primary);
    // The frame the window manager adds is known once the window is shown; a window not yet
    // shown is fitted by its own size.
    const QRect frame = window->frameGeometry();
    // The given size excludes the window manager's frame, so the frame's share is added back.
    const QSize margins = frame.size() - window->size();
    const QRect wanted(frame.topLeft(), size.isValid() ? size + margins : frame.size());
    const QPoint place = FittedPlace(wanted, areas, primary);
    if (place != frame.topLeft()) {
        window->move(place);
    }
}

QRect ScreenAreaOf(const QWidget* window) {
    qsizetype primary = 0;
    const QList<QRect> areas = ScreenAreas(primary);
    if (areas.isEmpty()) {
        return {};
    }
    return areas[ChosenScreen(window->frameGeometry(), areas, primary)];
}

}  // namespace ostrel::desktop
