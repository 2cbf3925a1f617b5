/*
 * Shows how a skin will look on a desktop without running the calculator. The outline is taken
 * from the skin's pixels and then serves as the clip through which the skin and its sample texts
 * are painted on a patterned background. Positions and text colours come from the design, zone
 * sizes from shared constants.
 */
#include "skin_preview.h"

#include <QFont>
#include <QPainter>

namespace ostrel::artwork {

QRegion OutlineRegion(const QImage& skin) {
    // In this format a pixel is one 32-bit value, which lets the rows below be read as QRgb and
    // compared whole.
    const QImage image = skin.convertToFormat(QImage::Format_RGB32);
    const QRgb transparent = image.pixel(0, 0);
    QRegion region;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int start = -1;
        // x goes one past the last pixel so that a run touching the right edge is closed too: in a
        // row 5 wide with pixels 2 to 4 opaque, x = 5 adds QRect(2, y, 3, 1).
        for (int x = 0; x <= image.width(); ++x) {
            const bool opaque = x < image.width() && row[x] != transparent;
            if (opaque && start < 0) {
                start = x;
            } else if (!opaque && start >= 0) {
                region += QRect(start, y, x - start, 1);
                start = -1;
            }
        }
    }
    return region;
}

namespace {

QFont ZoneFont(const char* family, qreal points, bool bold) {
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

}  // namespace

QImage RenderPreview(const QImage& skin, const SkinDesign& design, bool showZones) {
    const int margin = 24;
    QImage shot(skin.width() + 2 * margin, skin.height() + 2 * margin, QImage::Format_RGB32);
    QPainter p(&shot);
    // A wallpaper with a checker, so every transparent pixel of the skin shows.
    QLinearGradient wallpaper(0, 0, shot.width(), shot.height());
    wallpaper.setColorAt(0, QColor(60, 120, 170));
    wallpaper.setColorAt(1, QColor(150, 60, 120));
    p.fillRect(shot.rect(), wallpaper);
    for (int y = 0; y < shot.height(); y += 8) {
        // Odd rows of squares start 8 pixels further right, which makes the checker.
        for (int x = (y / 8 % 2) * 8; x < shot.width(); x += 16) {
            p.fillRect(x, y, 8, 8, QColor(255, 255, 255, 40));
        }
    }

    p.translate(margin, margin);
    // The clip is set after the translation, so the region moves with the skin and needs no offset
    // of its own.
    p.setClipRegion(OutlineRegion(skin));
    p.drawImage(0, 0, skin);
    // The program draws the zone texts at 96 dots per inch: 9.75 points are 13 pixels.
    p.setFont(ZoneFont("Courier New", 9.75, false));
    p.setPen(design.stackText);
    p.drawText(QRect(design.stack, kStackZoneSize), Qt::AlignRight | Qt::AlignTop,
               QStringLiteral("-2.5\n1.23E+3\n&FF\n'1011\n3.14159265358979"));
    p.setFont(ZoneFont("Courier New", 9.75, true));
    p.setPen(design.entryText);
    p.drawText(QRect(design.entry, kEntryZoneSize), Qt::AlignRight | Qt::AlignTop,
               QStringLiteral("+    ...addition"));
    p.setFont(ZoneFont("Arial", 8.25, true));
    p.setPen(design.angleText);
    p.drawText(QRect(design.angle, kTextButtonZoneSize), Qt::AlignCenter, QStringLiteral("rad"));
    p.setPen(design.decimalText);
    p.drawText(QRect(design.decimal, kTextButtonZoneSize), Qt::AlignCenter, QStringLiteral(".15"));

    if (showZones) {
        // The clip comes off first so that a frame shows even where its zone reaches beyond the
        // outline.
        p.setClipping(false);
        p.setPen(QPen(QColor(255, 0, 255), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        for (const QRect& zone :
             {QRect(design.stack, kStackZoneSize), QRect(design.entry, kEntryZoneSize),
              QRect(design.angle, kTextButtonZoneSize), QRect(design.decimal, kTextButtonZoneSize),
              QRect(design.quit, kClickZoneSize), QRect(design.onTop, kClickZoneSize),
              QRect(design.largeStack, kClickZoneSize), QRect(design.functions, kClickZoneSize)}) {
            // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so the
            // frame is reduced to cover the zone exactly.
            p.drawRect(zone.adjusted(0, 0, -1, -1));
        }
    }
    p.end();
    return shot;
}

}  // namespace ostrel::artwork
