/*
 * Picks the skin picture that suits the screen's pixel ratio and reduces it to window pixels for
 * the outline. The reading functions try the double form only above ratio 1 and leave the choice
 * to ChooseSkinPicture, which marks a double picture with its density. OutlinePicture relies on
 * that mark to know how many picture pixels make up one window pixel.
 */
#include "skin/skin_density.h"

#include <cmath>

#include "sharp_pixmap.h"
#include "skin/skin_bitmap.h"

namespace ostrel::desktop {

QImage ChooseSkinPicture(const QImage& plain, const QImage& doubled, qreal screenRatio) {
    // A plain picture of 300 by 200 accepts only a double form of 600 by 400.
    if (screenRatio <= 1.0 || doubled.isNull() || plain.isNull() ||
        doubled.size() != plain.size() * 2) {
        return plain;
    }
    QImage chosen = doubled;
    chosen.setDevicePixelRatio(2.0);
    return chosen;
}

std::optional<QImage> ReadSkinPictureFor(const QString& path, qreal screenRatio) {
    std::optional<QImage> plain = ReadSkinBitmap(path);
    if (!plain || screenRatio <= 1.0) {
        return plain;
    }
    const std::optional<QImage> doubled = ReadSkinBitmap(DoubleSizePicturePath(path));
    return doubled ? ChooseSkinPicture(*plain, *doubled, screenRatio) : plain;
}

QImage BuiltInSkinPicture(qreal screenRatio) {
    const QString path = QStringLiteral(":/calculator/default_skin.bmp");
    const QImage plain(path);
    return screenRatio > 1.0
               ? ChooseSkinPicture(plain, QImage(DoubleSizePicturePath(path)), screenRatio)
               : plain;
}

QImage OutlinePicture(const QImage& picture) {
    const int ratio = static_cast<int>(std::lround(picture.devicePixelRatio()));
    if (ratio <= 1 || picture.isNull()) {
        return picture;
    }
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb key = source.pixel(0, 0) & RGB_MASK;
    // Any colour but the key marks the inside; the outline rule needs only the two. The corner
    // stays the key colour, as the rule takes it from there.
    const QRgb outside = key | 0xff000000u;
    // Flipping every colour bit can never give the key back: key 0xff00ff yields 0x00ff00.
    const QRgb inside = (key ^ 0x00ffffffu) | 0xff000000u;
    // The division drops a remainder, so the blocks read below stay within the source: a width of
    // 601 at ratio 2 gives 300 columns, and the last source column is not looked at.
    QImage outline(source.width() / ratio, source.height() / ratio, QImage::Format_RGB32);
    for (int y = 0; y < outline.height(); ++y) {
        auto* to = reinterpret_cast<QRgb*>(outline.scanLine(y));
        for (int x = 0; x < outline.width(); ++x) {
            bool covered = true;
            for (int dy = 0; dy < ratio && covered; ++dy) {
                const auto* row =
                    reinterpret_cast<const QRgb*>(source.constScanLine(y * ratio + dy));
                for (int dx = 0; dx < ratio; ++dx) {
                    // One key pixel settles the whole block, and clearing covered ends the row
                    // loop as well. At ratio 2, window pixel (3, 1) covers columns 6 and 7 of rows
                    // 2 and 3.
                    if ((row[x * ratio + dx] & RGB_MASK) == key) {
                        covered = false;
                        break;
                    }
                }
            }
            to[x] = covered ? inside : outside;
        }
    }
    return outline;
}

}  // namespace ostrel::desktop
