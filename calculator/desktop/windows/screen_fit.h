#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

class QWidget;

namespace ostrel::desktop {

// Where a window whose frame would be `frame` goes so that it lies whole on one screen: on the
// screen whose area (of `areas`, the screens' available areas in desktop units) holds the most
// of it, else on areas[primary]; moved in as little as needed, and with its top-left corner at
// the screen's when it is larger than the screen. A place saved at another scale or on a screen
// that is gone thus never leaves a frameless window out of reach.
QPoint FittedPlace(const QRect& frame, const QList<QRect>& areas, qsizetype primary);

// Moves a top-level window so that its frame, of its present size or of `size` when given,
// lies whole on a screen of the application.
void FitOnScreen(QWidget* window, QSize size = QSize());

// The available area of the screen that holds the most of the window, else the primary one's.
QRect ScreenAreaOf(const QWidget* window);

}  // namespace ostrel::desktop
