#include "skin/window_region.h"

#include <algorithm>
#include <cstddef>

namespace ostrel::desktop {
namespace {

// Colours are compared as whole red-green-blue values; a bitmap has no alpha worth comparing.
QImage AsRgb32(const QImage& picture) {
    if (picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32) {
        return picture;
    }
    return picture.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

std::vector<QRect> BuildRunRectangles(const QImage& picture) {
    std::vector<QRect> runs;
    if (picture.isNull()) {
        return runs;
    }
    const QImage image = AsRgb32(picture);
    const int width = image.width();
    const int height = image.height();
    const QRgb transparent = image.pixel(0, 0) & RGB_MASK;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int start = -1;
        for (int x = 0; x < width; ++x) {
            const bool opaque = (row[x] & RGB_MASK) != transparent;
            if (opaque && start < 0) {
                start = x;
            } else if (!opaque && start >= 0) {
                runs.emplace_back(start, y, x - start, 1);
                start = -1;
            }
        }
        if (start >= 0) {
            runs.emplace_back(start, y, width - start, 1);
        }
    }
    return runs;
}

QRegion BuildWindowRegion(const QImage& picture) {
    const std::vector<QRect> runs = BuildRunRectangles(picture);
    // Rows whose runs equal the row above extend that band instead of adding rectangles, so a
    // typical skin needs few rectangles. setRects then builds the region in one pass from bands
    // already sorted by row; uniting rectangles one by one would copy the growing region each
    // time and grow with the square of their number.
    std::vector<QRect> bands;
    bands.reserve(runs.size());
    std::size_t previousBand = 0;  // first rectangle of the last band in `bands`
    std::size_t i = 0;
    while (i < runs.size()) {
        std::size_t rowEnd = i;
        while (rowEnd < runs.size() && runs[rowEnd].top() == runs[i].top()) {
            ++rowEnd;
        }
        const std::size_t rowCount = rowEnd - i;
        const bool extendsBand =
            !bands.empty() && bands.size() - previousBand == rowCount &&
            bands[previousBand].bottom() + 1 == runs[i].top() &&
            std::equal(runs.begin() + static_cast<std::ptrdiff_t>(i),
                       runs.begin() + static_cast<std::ptrdiff_t>(rowEnd),
                       bands.begin() + static_cast<std::ptrdiff_t>(previousBand),
                       [](const QRect& run, const QRect& band) {
                           return run.left() == band.left() && run.width() == band.width();
                       });
        if (extendsBand) {
            for (std::size_t b = previousBand; b < bands.size(); ++b) {
                bands[b].setHeight(bands[b].height() + 1);
            }
        } else {
            previousBand = bands.size();
            bands.insert(bands.end(), runs.begin() + static_cast<std::ptrdiff_t>(i),
                         runs.begin() + static_cast<std::ptrdiff_t>(rowEnd));
        }
        i = rowEnd;
    }
    QRegion region;
    region.setRects(bands.data(), static_cast<int>(bands.size()));
    return region;
}

}  // namespace ostrel::desktop
