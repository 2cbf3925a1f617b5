#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include "skin/skin_bitmap.h"
#include "tests/test_folder.h"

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
        {"PNG", png, true},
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

TEST(SkinBitmapTest, PicturesLargerThanTheBiggestSkinAreRefused) {
    EXPECT_TRUE(DecodeSkinBitmap(Encode(Filled({kMaxSkinSide, 2}, QImage::Format_RGB888), "BMP")));
    EXPECT_FALSE(
        DecodeSkinBitmap(Encode(Filled({kMaxSkinSide + 1, 2}, QImage::Format_RGB888), "BMP")));
    EXPECT_FALSE(
        DecodeSkinBitmap(Encode(Filled({2, kMaxSkinSide + 1}, QImage::Format_Indexed8), "BMP")));
}

TEST(SkinBitmapTest, FilesAreReadWholeAndWithinTheBound) {
    const TestFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const QDir dir(folder.Path());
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
    EXPECT_FALSE(ReadSkinBitmap(folder.Path()));
}

}  // namespace
}  // namespace ostrel::desktop
