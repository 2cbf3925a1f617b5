// Builds the outline of random small pictures: it must stay inside the picture and cover
// exactly the pixels whose colour differs from the top-left pixel's.
//
// Input: width and height bytes, a format byte, four colours (red, green, blue, alpha), then
// two bits a pixel choosing one of the colours.
#include <QImage>
#include <QRegion>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "fuzz_check.h"
#include "skin/window_region.h"

namespace {

constexpr int kMaxSide = 64;
constexpr std::size_t kHeader = 3 + 4 * 4;

QImage::Format PictureFormat(std::uint8_t byte) {
    // The formats a decoded BMP comes in, and one with alpha that the outline must ignore.
    constexpr QImage::Format formats[] = {QImage::Format_RGB32, QImage::Format_ARGB32,
                                          QImage::Format_RGB888, QImage::Format_RGB16,
                                          QImage::Format_Indexed8};
    return formats[byte % std::size(formats)];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeader) {
        return 0;
    }
    const int width = 1 + data[0] % kMaxSide;
    const int height = 1 + data[1] % kMaxSide;
    QRgb palette[4];
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t* c = data + 3 + 4 * i;
        palette[i] = qRgba(c[0], c[1], c[2], c[3]);
    }
    QImage argb(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t bit = 2 * static_cast<std::size_t>(y * width + x);
            const std::size_t at = kHeader + bit / 8;
            const int index = at < size ? (data[at] >> (bit % 8)) & 3 : 0;
            argb.setPixel(x, y, palette[index]);
        }
    }
    const QImage picture = argb.convertToFormat(PictureFormat(data[2]));
    // The colours the outline sees are the picture's own, after any loss of its format.
    const QImage seen = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb key = seen.pixel(0, 0) & RGB_MASK;

    const std::vector<QRect> runs = ostrel::desktop::BuildRunRectangles(picture);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const QRect& run = runs[i];
        FuzzCheck(run.height() == 1 && run.width() >= 1, "runs are one pixel high");
        FuzzCheck(picture.rect().contains(run), "runs lie inside the picture");
        if (i > 0) {
            const QRect& last = runs[i - 1];
            FuzzCheck(last.top() < run.top() || last.right() + 1 < run.left(),
                      "runs come in row order, apart and left to right");
        }
    }
    const QRegion region = ostrel::desktop::BuildWindowRegion(picture);
    // A region's rectangles never overlap: mark what they cover, then compare pixel by pixel.
    std::vector<bool> covered(static_cast<std::size_t>(width * height), false);
    for (const QRect& rect : region) {
        FuzzCheck(picture.rect().contains(rect), "the outline lies inside the picture");
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                covered[static_cast<std::size_t>(y * width + x)] = true;
            }
        }
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool opaque = (seen.pixel(x, y) & RGB_MASK) != key;
            FuzzCheck(covered[static_cast<std::size_t>(y * width + x)] == opaque,
                      "the outline covers exactly the pixels unlike the top-left one");
        }
    }
    return 0;
}
