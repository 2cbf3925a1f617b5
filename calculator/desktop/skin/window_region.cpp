#include "skin/window_region.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace ostrel::desktop {
namespace {

// Which cells belong to the outline, row by row; a cell is a square of pixels.
struct CellGrid {
    int Width = 0;
    int Height = 0;
    int CellSide = 1;
    std::vector<std::uint8_t> Inside;

    bool At(int x, int y) const {
        return Inside[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                      static_cast<std::size_t>(x)] != 0;
    }
};

CellGrid PixelGrid(const QImage& picture) {
    const QImage image = OutlineComparablePixels(picture);
    CellGrid grid{image.width(), image.height(), 1, {}};
    grid.Inside.resize(static_cast<std::size_t>(grid.Width) * grid.Height);
    const QRgb key = image.pixel(0, 0) & RGB_MASK;
    for (int y = 0; y < grid.Height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::uint8_t* inside = grid.Inside.data() + static_cast<std::size_t>(y) * grid.Width;
        for (int x = 0; x < grid.Width; ++x) {
            inside[x] = (row[x] & RGB_MASK) != key ? 1 : 0;
        }
    }
    return grid;
}

// Calls onRun(first, count) for each run of inside cells in row y, left to right.
template <typename OnRun>
void ForEachRunInRow(const CellGrid& grid, int y, OnRun&& onRun) {
    int start = -1;
    for (int x = 0; x <= grid.Width; ++x) {
        const bool inside = x < grid.Width && grid.At(x, y);
        if (inside && start < 0) {
            start = x;
        } else if (!inside && start >= 0) {
            onRun(start, x - start);
            start = -1;
        }
    }
}

// Cells twice as wide, each inside when any of the four it covers is.
CellGrid Coarsen(const CellGrid& fine) {
    CellGrid coarse{(fine.Width + 1) / 2, (fine.Height + 1) / 2, fine.CellSide * 2, {}};
    coarse.Inside.resize(static_cast<std::size_t>(coarse.Width) * coarse.Height);
    for (int y = 0; y < fine.Height; ++y) {
        for (int x = 0; x < fine.Width; ++x) {
            if (fine.At(x, y)) {
                coarse.Inside[static_cast<std::size_t>(y / 2) * coarse.Width + x / 2] = 1;
            }
        }
    }
    return coarse;
}

// The grid's runs as pixel rectangles cut to the picture, rows whose runs equal the row above
// extending that band instead of adding rectangles, so a typical skin needs few rectangles.
// Nothing once more than maxRectangles are needed.
std::optional<std::vector<QRect>> Bands(const CellGrid& grid, QSize pictureSize,
                                        int maxRectangles) {
    const QRect bounds(QPoint(0, 0), pictureSize);
    const int side = grid.CellSide;
    std::vector<QRect> bands;
    std::vector<QRect> row;
    std::size_t previousBand = 0;  // first rectangle of the last band in `bands`
    for (int y = 0; y < grid.Height; ++y) {
        row.clear();
        ForEachRunInRow(grid, y, [&](int first, int count) {
            row.push_back(QRect(first * side, y * side, count * side, side) & bounds);
        });
        const bool extendsBand =
            !row.empty() && bands.size() - previousBand == row.size() &&
            bands[previousBand].bottom() + 1 == row.front().top() &&
            std::equal(row.begin(), row.end(),
                       bands.begin() + static_cast<std::ptrdiff_t>(previousBand),
                       [](const QRect& run, const QRect& band) {
                           return run.left() == band.left() && run.width() == band.width();
                       });
        if (extendsBand) {
            for (std::size_t b = previousBand; b < bands.size(); ++b) {
                bands[b].setBottom(row.front().bottom());
            }
        } else if (!row.empty()) {
            previousBand = bands.size();
            bands.insert(bands.end(), row.begin(), row.end());
            if (bands.size() > static_cast<std::size_t>(maxRectangles)) {
                return std::nullopt;
            }
        }
    }
    return bands;
}

}  // namespace

QImage OutlineComparablePixels(const QImage& picture) {
    if (picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32) {
        return picture;
    }
    return picture.convertToFormat(QImage::Format_RGB32);
}

std::vector<QRect> BuildRunRectangles(const QImage& picture) {
    std::vector<QRect> runs;
    if (picture.isNull()) {
        return runs;
    }
    const CellGrid grid = PixelGrid(picture);
    for (int y = 0; y < grid.Height; ++y) {
        ForEachRunInRow(grid, y,
                        [&](int first, int count) { runs.emplace_back(first, y, count, 1); });
    }
    return runs;
}

QRegion BuildWindowRegion(const QImage& picture, int maxRectangles) {
    if (picture.isNull()) {
        return {};
    }
    // setRects builds the region in one pass from bands already sorted by row; uniting
    // rectangles one by one would copy the growing region each time.
    CellGrid grid = PixelGrid(picture);
    for (;;) {
        if (const auto bands = Bands(grid, picture.size(), std::max(maxRectangles, 1))) {
            QRegion region;
            region.setRects(bands->data(), static_cast<int>(bands->size()));
            return region;
        }
        // A single cell covering the picture always fits, so this ends.
        grid = Coarsen(grid);
    }
}

}  // namespace ostrel::desktop
