#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

// Colours, fonts and measures of the game's windows, as drawn in their design.
namespace vantu::look {

// Colours are noted as in the design, &H00BBGGRR&.
inline QColor VbColor(unsigned bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

inline const QColor kWindowBack = VbColor(0x007A6347);
inline const QColor kFieldBack = VbColor(0x005A4A34);
inline const QColor kLight = VbColor(0x00ECE8DF);
inline const QColor kPale = VbColor(0x00DFDAD2);
inline const QColor kSoft = VbColor(0x00CAC1B5);
inline const QColor kSteel = VbColor(0x0095826C);
inline const QColor kWhite = VbColor(0x00FFFFFF);
inline const QColor kTargetFill = VbColor(0x00008000);
inline const QColor kTargetBorder = VbColor(0x0000C000);
inline const QColor kDeadlyFill = VbColor(0x000000C0);
inline const QColor kDeadlyBorder = VbColor(0x008080FF);

// 15 twips to the pixel at 96 dots per inch.
constexpr int Twips(int twips) {
    return (twips + 7) / 15;
}
inline QRect TwipsRect(int left, int top, int width, int height) {
    return {Twips(left), Twips(top), Twips(width), Twips(height)};
}

// "MS Sans Serif" and "Tahoma" with look-alikes for systems that lack them (set up once).
void InstallFontSubstitutes();
QFont SansSerif(double points, bool bold, bool underline = false);
QFont Tahoma(double points, bool bold);

inline const QString kCaption = QStringLiteral("Vantu v1");

}  // namespace vantu::look
