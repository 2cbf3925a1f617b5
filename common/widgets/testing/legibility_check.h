#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace ostrel {

// The contrast a text needs with what lies behind it (WCAG 2 level AA for normal text).
constexpr double kLeastTextContrast = 4.5;

// WCAG 2 contrast ratio of two colours, 1 to 21.
double ContrastRatio(unsigned rgbA, unsigned rgbB);

// What a person could not read in the shown window, as it is drawn now: every visible label,
// check box, radio button, push button and tab whose text does not fit its room (cut at an
// edge, or lying partly outside a parent), or whose text colour has less than
// kLeastTextContrast with the background it is drawn on (measured on the window's own
// drawing). Each fault is one line naming the control and its text. Empty when all is legible.
QStringList LegibilityFaults(QWidget* window);

// Saves the window's drawing for a person to look at.
bool SaveWindowPicture(QWidget* window, const QString& path);

}  // namespace ostrel
