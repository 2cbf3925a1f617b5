// Reads any bytes as a skin bitmap, then builds what the window makes of a picture: its outline
// and the picture painted through its key colour. The reader must refuse what is not a whole
// BMP file within the size rules, and what it accepts must give a bounded outline.
//
// The fuzzer hands over a whole file's bytes. Its starting files are real skin pictures larger
// than 64 by 64 pixels, one for each depth and compression a skin may use, so that the outline
// and painting code sees pictures of a size that matters.
#include <QByteArray>
#include <QImage>
#include <QRegion>
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "skin/outline_picture.h"
#include "skin/skin_bitmap.h"
#include "skin/window_region.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<qint64> end = ostrel::desktop::BmpPixelDataEnd(bytes);
    const std::optional<QImage> picture = ostrel::desktop::DecodeSkinBitmap(bytes);
    if (!picture) {
        return 0;
    }
    FuzzCheck(end.has_value() && *end <= bytes.size(), "a picture is whole as its headers say");
    FuzzCheck(!picture->isNull() && picture->width() <= ostrel::desktop::kMaxSkinSide &&
                  picture->height() <= ostrel::desktop::kMaxSkinSide,
              "a picture keeps to the size rules");
    const QRegion region = ostrel::desktop::BuildWindowRegion(*picture);
    FuzzCheck(region.rectCount() <= ostrel::desktop::kMaxOutlineRectangles,
              "the outline stays within what the window system takes");
    FuzzCheck(QRegion(picture->rect()).contains(region.boundingRect()) || region.isEmpty(),
              "the outline lies inside the picture");
    const QImage outline = ostrel::desktop::MakeOutlinePicture(*picture);
    FuzzCheck(outline.size() == picture->size(), "the painted picture has the picture's size");
    FuzzCheck(qAlpha(outline.pixel(0, 0)) == 0 || region.isEmpty(),
              "the key colour is painted see-through");
    return 0;
}
