/*
 * Turns a SkinDesign, made of Qt colours and points, into the calculator's own description type
 * and returns the text lines its formatter makes of it. The design's size and file stem are not
 * carried over; the bitmap's name comes in as a separate argument.
 */
#include "skin_description.h"

#include "files/skin_description.h"

namespace ostrel::artwork {

namespace {

// Nothing is lost in the cast, as each channel runs from 0 to 255; the alpha is dropped.
desktop::SkinColor ToSkinColor(QColor colour) {
    return {static_cast<std::int16_t>(colour.red()), static_cast<std::int16_t>(colour.green()),
            static_cast<std::int16_t>(colour.blue())};
}

// A coordinate has to lie within -32768 to 32767 to survive the cast.
desktop::ZonePlace ToZonePlace(QPoint place) {
    return {static_cast<std::int16_t>(place.x()), static_cast<std::int16_t>(place.y())};
}

}  // namespace

std::vector<std::string> SkinDescriptionLines(const SkinDesign& design, const QString& bitmapFile) {
    desktop::SkinDescription skin;
    skin.StackTextColor = ToSkinColor(design.stackText);
    skin.EntryZoneTextColor = ToSkinColor(design.entryText);
    skin.AngleTextColor = ToSkinColor(design.angleText);
    skin.DecimalTextColor = ToSkinColor(design.decimalText);
    skin.Stack = ToZonePlace(design.stack);
    skin.EntryZone = ToZonePlace(design.entry);
    skin.QuitZone = ToZonePlace(design.quit);
    skin.AngleZone = ToZonePlace(design.angle);
    skin.DecimalZone = ToZonePlace(design.decimal);
    skin.OnTopZone = ToZonePlace(design.onTop);
    skin.LargeStackZone = ToZonePlace(design.largeStack);
    skin.FunctionsZone = ToZonePlace(design.functions);
    return desktop::FormatSkinDescriptionLines(skin, bitmapFile.toStdString());
}

}  // namespace ostrel::artwork
