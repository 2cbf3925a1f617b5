#include "look.h"

namespace vantu::look {

void InstallFontSubstitutes() {
    // Narrow sans faces first: the page texts were laid out for the narrow Windows fonts.
    QFont::insertSubstitutions(
        QStringLiteral("MS Sans Serif"),
        {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
         QStringLiteral("Arial"), QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica"),
         QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
}

namespace {

QFont MakeFont(const QString& family, double points, bool bold, bool underline) {
    QFont font(family);
    // The floating-point setter keeps sizes such as 14.25, which whole points could not express.
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setUnderline(underline);
    // Guides Qt to another sans-serif face if no listed family is found.
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace

QFont SansSerif(double points, bool bold, bool underline) {
    return MakeFont(QStringLiteral("MS Sans Serif"), points, bold, underline);
}

QFont Tahoma(double points, bool bold) {
    return MakeFont(QStringLiteral("Tahoma"), points, bold, false);
}

}  // namespace vantu::look
