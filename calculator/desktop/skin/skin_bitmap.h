#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace ostrel::desktop {

// The largest skin picture, in pixels each way.
constexpr int kMaxSkinSide = 4096;

// Reads a skin bitmap whole. Nothing when the file is missing, larger than the biggest picture
// needs, not a BMP file (whatever its name; no other format is decoded), larger than kMaxSkinSide
// either way, or shorter than its header says: such a picture would size the window to the header
// and show a partly black skin.
std::optional<QImage> ReadSkinBitmap(const QString& path);
// The same for the bytes of a file already read.
std::optional<QImage> DecodeSkinBitmap(const QByteArray& data);
// Where the pixel data of a BMP file ends, as its headers say; nothing when they are not those of
// a BMP file or give an end past what any file could hold. Takes any bytes.
std::optional<qint64> BmpPixelDataEnd(const QByteArray& data);

}  // namespace ostrel::desktop
