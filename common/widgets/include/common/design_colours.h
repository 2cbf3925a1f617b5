#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace ostrel {

// The light colours the suite's windows were designed in. A window that paints backgrounds of
// its own (cream, white or pale yellow pages, a dark game field) takes the whole palette from
// here rather than from the desktop theme: a dark theme would otherwise draw its light text on
// those backgrounds. Every role and every colour group is set, so that no theme colour is left
// for a control to fall back on; texts keep a contrast of at least 4.5:1 with their
// backgrounds (7:1 and more for the plain ones).
QPalette DesignPalette(const QColor& window);

// Gives the window and all its children the design palette with `window` as its background.
// Colours a child set for itself before or after stay its own.
void UseDesignColours(QWidget* window, const QColor& background);

}  // namespace ostrel
