/*
 * Builds a bold or regular Courier New font that falls back to a typewriter-style family where
 * missing.
 */
#include "windows/number_font.h"

namespace ostrel::desktop {

QFont NumberFont(double points, bool bold) {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

}  // namespace ostrel::desktop
