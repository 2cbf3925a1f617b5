#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include "skin/skin_bitmap.h"
#include "test_folder.h"

namespace ostrel::desktop {
namespace {

QByteArray Encode(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

QImage Filled(QSize size, QImage::Format format) {
    QImage image(size, format);
    image.fill(QColor(30, 120, 200));
    return image;
}

TEST(SkinBitmapTest, OnlyWholePicturesAreUsed) {
    const QByteArray bmp24 = Encode(Filled({61, 40}, QImage::Format_RGB888), "BMP");
    const QByteArray bmp8 = Encode(Filled({33, 20}, QImage::Format_Indexed8), "BMP");
    const QByteArray bmp32 = Encode(Filled({10, 7}, QImage::Format_ARGB32), "BMP");
    const QByteArray png = Encode(Filled({40, 30}, QImage::Format_RGB888), "PNG");
    struct Case {
        const char* what;
        QByteArray bytes;
        bool used;
    };
    const Case cases[] = {
        {"24-bit BMP", bmp24, true},
        {"8-bit BMP with a palette", bmp8, true},
        {"32-bit BMP", bmp32, true},
        // Skin pictures are BMP files; any other format is refused whatever its content.
        {"PNG", png, false},
        {"BMP one byte short", bmp24.left(bmp24.size() - 1), false},
        {"BMP cut in the middle", bmp24.left(bmp24.size() / 2), false},
        {"BMP headers only", bmp24.left(54), false},
        {"8-bit BMP cut in its palette", bmp8.left(200), false},
        {"PNG cut in the middle", png.left(png.size() / 2), false},
        {"text", QByteArray("bitmap_file=skin.bmp\r\n"), false},
        {"nothing", QByteArray(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QImage> picture = DecodeSkinBitmap(c.bytes);
        EXPECT_EQ(picture.has_value(), c.used);
    }
    EXPECT_EQ(DecodeSkinBitmap(bmp24)->size(), QSize(61, 40));
}

// A PNG with a text chunk that claims about 2 GB, named as a skin's bitmap: a PNG decoder would
// try to read the chunk; the BMP reader refuses it from its first two bytes.
QByteArray PngClaimingGigabytes() {
    QByteArray png = Encode(Filled({8, 8}, QImage::Format_RGB888), "PNG");
    QByteArray chunk;
    chunk.append("\x7f\xff\xff\x00", 4);  // a length of 2 GB less a little
    chunk.append("tEXt");
    chunk.append("Comment");
    chunk.append('\0');
    chunk.append(QByteArray(800, 'x'));
    png.insert(33, chunk);  // after the signature and the header chunk
    return png;
}

// A BMP header whose width and height are the largest the fields hold.
QByteArray HugeBmpHeader(quint32 width, quint32 height, quint16 bitsPerPixel) {
    QByteArray header(58, '\0');
    auto put32 = [&header](int at, quint32 value) {
        for (int i = 0; i < 4; ++i) {
            header[at + i] = static_cast<char>(value >> (8 * i));
        }
    };
    header[0] = 'B';
    header[1] = 'M';
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    header[26] = 1;
    header[28] = static_cast<char>(bitsPerPixel);
    return header;
}

TEST(SkinBitmapTest, HostileHeadersAreRefused) {
    EXPECT_FALSE(DecodeSkinBitmap(PngClaimingGigabytes()));
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"largest width and height", HugeBmpHeader(0x7fffffff, 0x7fffffff, 32)},
        {"largest width, most negative height", HugeBmpHeader(0x7fffffff, 0x80000000, 32)},
        {"largest width, 24 bits", HugeBmpHeader(0x7fffffff, 0x7ffffff0, 24)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No file holds that much data: the end is unknown rather than a wrapped number.
        EXPECT_FALSE(BmpPixelDataEnd(c.bytes));
        EXPECT_FALSE(DecodeSkinBitmap(c.bytes));
    }
    // A sound header still gives its end.
    EXPECT_EQ(BmpPixelDataEnd(HugeBmpHeader(4, 3, 24)), 54 + 12 * 3);
}

TEST(SkinBitmapTest, APictureStoredTopDownIsRead) {
    // A negative height: the rows come top row first.
    QByteArray bmp = HugeBmpHeader(2, static_cast<quint32>(-2), 24);
    bmp.resize(54);
    bmp.append("\x00\x00\xff\x00\xff\x00\x00\x00", 8);  // red, green, padding
    bmp.append("\xff\x00\x00\xff\xff\xff\x00\x00", 8);  // blue, white, padding
    const std::optional<QImage> picture = DecodeSkinBitmap(bmp);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), QSize(2, 2));
    EXPECT_EQ(picture->pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(picture->pixel(1, 1), qRgb(255, 255, 255));
}

TEST(SkinBitmapTest, PicturesLargerThanTheBiggestSkinAreRefused) {
    EXPECT_TRUE(DecodeSkinBitmap(Encode(Filled({kMaxSkinSide, 2}, QImage::Format_RGB888), "BMP")));
    EXPECT_FALSE(
        DecodeSkinBitmap(Encode(Filled({kMaxSkinSide + 1, 2}, QImage::Format_RGB888), "BMP")));
    EXPECT_FALSE(
        DecodeSkinBitmap(Encode(Filled({2, kMaxSkinSide + 1}, QImage::Format_Indexed8), "BMP")));
}

TEST(SkinBitmapTest, FilesAreReadWholeAndWithinTheBound) {
    const TestFolder folder;
    const QDir dir(QString::fromStdString(folder.Path().string()));
    QFile good(dir.filePath("good.bmp"));
    ASSERT_TRUE(good.open(QIODevice::WriteOnly));
    good.write(Encode(Filled({12, 9}, QImage::Format_RGB888), "BMP"));
    good.close();
    EXPECT_EQ(ReadSkinBitmap(good.fileName())->size(), QSize(12, 9));

    // A huge file is refused by its size before anything of it is read.
    QFile huge(dir.filePath("huge.bmp"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write(Encode(Filled({12, 9}, QImage::Format_RGB888), "BMP"));
    ASSERT_TRUE(huge.resize(qint64{kMaxSkinSide} * kMaxSkinSide * 4 + 1024 * 1024));
    huge.close();
    EXPECT_FALSE(ReadSkinBitmap(huge.fileName()));

    EXPECT_FALSE(ReadSkinBitmap(dir.filePath("missing.bmp")));
    EXPECT_FALSE(ReadSkinBitmap(dir.path()));
}

}  // namespace
}  // namespace ostrel::desktop
