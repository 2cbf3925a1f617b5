#include "skin/skin_bitmap.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>
#include <cstdlib>

namespace ostrel::desktop {
namespace {

// The biggest picture at 32 bits per pixel, with room for headers, colour masks and a palette.
constexpr qint64 kMaxSkinFileBytes = qint64{kMaxSkinSide} * kMaxSkinSide * 4 + 64 * 1024;

constexpr int kFileHeaderBytes = 14;
constexpr quint32 kCoreHeaderBytes = 12;
constexpr quint32 kRle8 = 1;
constexpr quint32 kRle4 = 2;

quint16 U16(const QByteArray& data, int at) {
    return qFromLittleEndian<quint16>(data.constData() + at);
}
quint32 U32(const QByteArray& data, int at) {
    return qFromLittleEndian<quint32>(data.constData() + at);
}

}  // namespace

std::optional<qint64> BmpPixelDataEnd(const QByteArray& data) {
    if (data.size() < kFileHeaderBytes + 4 || !data.startsWith("BM")) {
        return std::nullopt;
    }
    const qint64 pixelsAt = U32(data, 10);
    const quint32 headerBytes = U32(data, 14);
    const int needed =
        headerBytes == kCoreHeaderBytes ? kFileHeaderBytes + 12 : kFileHeaderBytes + 40;
    if (data.size() < needed) {
        return std::nullopt;
    }
    qint64 width = 0;
    qint64 height = 0;
    quint32 bitsPerPixel = 0;
    quint32 compression = 0;
    quint32 imageBytes = 0;
    if (headerBytes == kCoreHeaderBytes) {
        width = U16(data, 18);
        height = U16(data, 20);
        bitsPerPixel = U16(data, 24);
    } else {
        width = static_cast<qint32>(U32(data, 18));
        height = std::abs(static_cast<qint64>(static_cast<qint32>(U32(data, 22))));
        bitsPerPixel = U16(data, 28);
        compression = U32(data, 30);
        imageBytes = U32(data, 34);
    }
    if (width <= 0 || height <= 0 || bitsPerPixel == 0 || bitsPerPixel > 32) {
        return std::nullopt;
    }
    if (compression == kRle8 || compression == kRle4) {
        // Run-length data has no size of its own but the one the header gives.
        if (imageBytes == 0) {
            return std::nullopt;
        }
        return pixelsAt + imageBytes;
    }
    // width and height are below 2^32 and bitsPerPixel at most 32, so rowBytes fits easily;
    // its product with the height may not, and then no file could hold the data.
    const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    qint64 pixelBytes = 0;
    qint64 end = 0;
    if (__builtin_mul_overflow(rowBytes, height, &pixelBytes) ||
        __builtin_add_overflow(pixelsAt, pixelBytes, &end)) {
        return std::nullopt;
    }
    return end;
}

std::optional<QImage> ReadSkinBitmap(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxSkinFileBytes) {
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QByteArray data = file.read(kMaxSkinFileBytes + 1);
    file.close();
    if (data.size() > kMaxSkinFileBytes) {
        return std::nullopt;
    }
    return DecodeSkinBitmap(data);
}

std::optional<QImage> DecodeSkinBitmap(const QByteArray& data) {
    // The BMP decoder fills what a short file lacks with black and calls it a success; checking
    // the headers first also refuses anything that is not a BMP file before any decoder sees it.
    const std::optional<qint64> end = BmpPixelDataEnd(data);
    if (!end || *end > data.size()) {
        return std::nullopt;
    }
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    // BMP only, whatever the content claims: another format's decoder would trust headers that
    // a skin picture has no business carrying (a PNG text chunk can ask for gigabytes).
    QImageReader reader(&buffer, "bmp");
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    // Qt's BMP reader gives a picture stored top-down a negative height.
    QSize size = reader.size();
    size.setHeight(std::abs(size.height()));
    if (!size.isValid() || size.width() > kMaxSkinSide || size.height() > kMaxSkinSide) {
        return std::nullopt;
    }
    QImage picture;
    if (!reader.read(&picture) || picture.isNull() || picture.size() != size) {
        return std::nullopt;
    }
    return picture;
}

}  // namespace ostrel::desktop
