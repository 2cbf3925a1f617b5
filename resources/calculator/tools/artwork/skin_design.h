#pragma once

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QString>

namespace ostrel::artwork {

// The transparent colour of every skin: pixels of this exact colour lie outside the window.
inline const QColor kKeyColour(255, 254, 183);

// Sizes of the eight zones at 96 dots per inch; the program places them, the artwork draws the
// panels and buttons they sit on.
inline constexpr QSize kStackZoneSize(180, 80);
inline constexpr QSize kEntryZoneSize(180, 20);
inline constexpr QSize kTextButtonZoneSize(32, 20);
inline constexpr QSize kClickZoneSize(20, 20);

// Everything a skin description file holds, plus the name of the files.
struct SkinDesign {
    QString fileStem;  // "amber" gives amber.osk and amber.bmp
    QSize size;
    QColor stackText;
    QColor entryText;
    QColor angleText;
    QColor decimalText;
    QPoint stack;
    QPoint entry;
    QPoint quit;
    QPoint angle;
    QPoint decimal;
    QPoint onTop;
    QPoint largeStack;
    QPoint functions;
};

// The values built into the program for the "default" skin.
SkinDesign DefaultSkinDesign();

// The three skins shipped in the skins folder.
SkinDesign AmberSkinDesign();
SkinDesign LagoonSkinDesign();
SkinDesign CherrySkinDesign();

}  // namespace ostrel::artwork
