/*
 * Builds the fixed light palette and puts it on a window. The background passed in decides two
 * things, the Window role and whether plain text on it is black or white; the other colours are
 * constants. That choice compares two contrast ratios, which ContrastRatio works out from the
 * luminances of the colours.
 */
#include "common/design_colours.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace ostrel {
namespace {

double Luminance(const QColor& colour) {
    // Undoes the sRGB curve, since luminance adds up light and not stored values: a channel of 0.5
    // counts as about 0.214.
    const auto channel = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

// The order of the colours does not matter. The result runs from 1 for equal colours to 1.05 /
// 0.05 = 21 for black on white. For a window of luminance 0.18 black gives 4.6 and white about
// 4.57, so black is taken; a slightly darker window gets white.
double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

QPalette DesignPalette(const QColor& window) {
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    const QColor button(240, 240, 240);
    // Greys for disabled texts and hints: #6d6d6d is 5.3:1 on white and 4.6:1 on the button
    // face, so that a greyed caption stays legible.
    const QColor grey(0x6d, 0x6d, 0x6d);
    // Texts straight on the window are black, or white on a window too dark for black.
    const QColor windowText =
        ContrastRatio(window, black) >= ContrastRatio(window, white) ? black : white;
    QPalette palette;
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        const QColor text = disabled ? grey : black;
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::WindowText, disabled ? grey : windowText);
        // A disabled field takes the button face, the darker of the two backgrounds the grey was
        // measured on.
        palette.setColor(group, QPalette::Base, disabled ? button : white);
        palette.setColor(group, QPalette::AlternateBase, QColor(245, 245, 245));
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::PlaceholderText, grey);
        palette.setColor(group, QPalette::Button, button);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::BrightText, white);
        // From here to Shadow the shades fall from white through 227, 160 and 105 to black; styles
        // draw raised and sunken edges with them, so keep the order.
        palette.setColor(group, QPalette::Light, white);
        palette.setColor(group, QPalette::Midlight, QColor(227, 227, 227));
        palette.setColor(group, QPalette::Mid, QColor(160, 160, 160));
        palette.setColor(group, QPalette::Dark, QColor(105, 105, 105));
        palette.setColor(group, QPalette::Shadow, black);
        // Selected rows: white on a blue of 4.8:1.
        palette.setColor(group, QPalette::Highlight,
                         disabled ? QColor(145, 145, 145) : QColor(0, 102, 204));
        palette.setColor(group, QPalette::HighlightedText, white);
        palette.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 225));
        palette.setColor(group, QPalette::ToolTipText, black);
        palette.setColor(group, QPalette::Link, QColor(0, 0, 238));
        palette.setColor(group, QPalette::LinkVisited, QColor(85, 26, 139));
    }
    return palette;
}

void UseDesignColours(QWidget* window, const QColor& background) {
    // Set on the window alone; Qt's palette propagation carries it to the children.
    window->setPalette(DesignPalette(background));
}

}  // namespace ostrel
