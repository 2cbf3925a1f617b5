#include "skin/outline_picture.h"

#include "skin/window_region.h"

namespace ostrel::desktop {

QImage MakeOutlinePicture(const QImage& picture) {
    if (picture.isNull()) {
        return {};
    }
    // The same colours as the outline compares, so that the painted edge is the outline's.
    const QImage source = OutlineComparablePixels(picture);
    const QRgb key = source.pixel(0, 0) & RGB_MASK;
    bool anyOpaque = false;
    for (int y = 0; y < source.height() && !anyOpaque; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            if ((row[x] & RGB_MASK) != key) {
                anyOpaque = true;
                break;
            }
        }
    }
    // Opaque pixels premultiplied are the colour with alpha 255; transparent ones are all zero.
    QImage outline(source.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < source.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(outline.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const QRgb rgb = from[x] & RGB_MASK;
            to[x] = anyOpaque && rgb == key ? 0 : (rgb | 0xff000000u);
        }
    }
    outline.setDevicePixelRatio(picture.devicePixelRatio());
    return outline;
}

}  // namespace ostrel::desktop
