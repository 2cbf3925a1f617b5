#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>

#include "sharp_pixmap.h"
#include "skin/skin_density.h"
#include "skin/skin_renderer.h"
#include "skin/window_region.h"
#include "test_folder.h"

namespace ostrel::desktop {
namespace {

const QColor kKey(255, 0, 255);

// A 40 by 30 skin in the key colour with a grey panel, a hole and a diagonal edge.
QImage PlainSkin() {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(kKey);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(120, 120, 120));
    painter.drawPolygon(QPolygon({{4, 4}, {35, 4}, {35, 25}, {10, 25}, {4, 18}}));
    painter.fillRect(QRect(16, 12, 8, 6), kKey);
    return image;
}

// The same design with twice the pixels: every plain pixel as a 2 by 2 block, and a lighter
// shade so that a painted pixel shows which picture it came from.
QImage DoubledSkin(const QImage& plain) {
    QImage doubled = plain.scaled(plain.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    for (int y = 0; y < doubled.height(); ++y) {
        for (int x = 0; x < doubled.width(); ++x) {
            if (doubled.pixel(x, y) != kKey.rgb()) {
                doubled.setPixel(x, y, qRgb(200, 200, (x + y) % 256));
            }
        }
    }
    return doubled;
}

TEST(SkinDensityTest, TheDoubleFormLiesBesideThePlainPicture) {
    const struct {
        const char* plain;
        const char* doubled;
    } cases[] = {
        {"/skins/lagoon.bmp", "/skins/lagoon@2x.bmp"},
        {":/calculator/default_skin.bmp", ":/calculator/default_skin@2x.bmp"},
        {"/a.b/skin", "/a.b/skin@2x"},
        {"my skin.BMP", "my skin@2x.BMP"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DoubleSizePicturePath(QString::fromUtf8(c.plain)), QString::fromUtf8(c.doubled));
    }
}

TEST(SkinDensityTest, TheDoubleFormIsChosenOnlyOnDenseScreensAndAtTwiceTheSize) {
    const QImage plain = PlainSkin();
    const QImage doubled = DoubledSkin(plain);
    const QImage wrongSize = doubled.scaled(81, 60);
    struct Case {
        const char* what;
        QImage offered;
        qreal ratio;
        bool doubleChosen;
    };
    const Case cases[] = {
        {"plain screen", doubled, 1.0, false},
        {"screen of ratio 2", doubled, 2.0, true},
        {"screen of ratio 1.5", doubled, 1.5, true},
        {"no double form", QImage(), 2.0, false},
        {"double form of another size", wrongSize, 2.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage chosen = ChooseSkinPicture(plain, c.offered, c.ratio);
        EXPECT_EQ(chosen.devicePixelRatio(), c.doubleChosen ? 2.0 : 1.0);
        // Whichever is chosen, the window keeps the plain picture's size, so the zones fit.
        EXPECT_EQ(chosen.deviceIndependentSize().toSize(), plain.size());
        EXPECT_EQ(chosen.pixel(8, 20) == doubled.pixel(8, 20), c.doubleChosen);
    }
}

TEST(SkinDensityTest, ADoubleFormThatCannotBeReadWholeLeavesThePlainPicture) {
    const TestFolder folder;
    const QString plainPath = QString::fromStdString(folder.FilePath("skin.bmp"));
    const QString doublePath = QString::fromStdString(folder.FilePath("skin@2x.bmp"));
    ASSERT_TRUE(PlainSkin().save(plainPath, "BMP"));

    auto ratioOfRead = [&](qreal screen) {
        const std::optional<QImage> read = ReadSkinPictureFor(plainPath, screen);
        return read ? read->devicePixelRatio() : 0.0;
    };
    EXPECT_EQ(ratioOfRead(2.0), 1.0) << "no double form";
    ASSERT_TRUE(DoubledSkin(PlainSkin()).save(doublePath, "BMP"));
    EXPECT_EQ(ratioOfRead(2.0), 2.0);
    EXPECT_EQ(ratioOfRead(1.0), 1.0);

    QFile file(doublePath);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() / 2));
    file.close();
    EXPECT_EQ(ratioOfRead(2.0), 1.0) << "double form cut short";

    ASSERT_TRUE(QFile::remove(plainPath));
    EXPECT_EQ(ratioOfRead(2.0), 0.0) << "no plain picture: nothing, as for any missing skin";
}

TEST(SkinDensityTest, TheBuiltInSkinHasItsDoubleForm) {
    const QImage plain = BuiltInSkinPicture(1.0);
    const QImage dense = BuiltInSkinPicture(2.0);
    ASSERT_FALSE(plain.isNull());
    EXPECT_EQ(plain.devicePixelRatio(), 1.0);
    EXPECT_EQ(dense.devicePixelRatio(), 2.0);
    EXPECT_EQ(dense.size(), plain.size() * 2);
}

TEST(SkinDensityTest, TheOutlineOfTheDoubleFormIsThatOfThePlainPicture) {
    // An exact enlargement has the plain outline; a double form whose edge runs between the
    // plain pixels loses the window pixels it only partly covers, so no key colour shows there.
    const QImage plain = PlainSkin();
    const QImage doubled = ChooseSkinPicture(plain, DoubledSkin(plain), 2.0);
    EXPECT_EQ(BuildWindowRegion(OutlinePicture(doubled)), BuildWindowRegion(plain));

    QImage frayed = doubled;
    frayed.setPixel(2 * 20, 2 * 6 + 1, kKey.rgb());  // one pixel of the four of (20, 6)
    frayed.setPixel(2 * 36, 2 * 10, qRgb(9, 9, 9));  // one pixel beside the right edge
    const QRegion region = BuildWindowRegion(OutlinePicture(frayed));
    EXPECT_FALSE(region.contains(QPoint(20, 6)));
    EXPECT_FALSE(region.contains(QPoint(36, 10)));
    EXPECT_EQ(region, BuildWindowRegion(plain) - QRegion(20, 6, 1, 1));

    EXPECT_EQ(OutlinePicture(plain), plain) << "a plain picture is its own outline";
}

TEST(SkinDensityTest, TheRendererPaintsTheDoubleFormAtThePlainSize) {
    const QImage plain = PlainSkin();
    const QImage doubled = DoubledSkin(plain);
    SkinRenderer renderer(OpacityMode::PaintedAlpha);
    renderer.SetPicture(ChooseSkinPicture(plain, doubled, 2.0));
    EXPECT_EQ(renderer.Region(), BuildWindowRegion(plain));

    // A window of the plain size on a screen of ratio 2 shows every pixel of the double form.
    QImage window(plain.size() * 2, QImage::Format_ARGB32_Premultiplied);
    window.setDevicePixelRatio(2.0);
    window.fill(Qt::transparent);
    {
        QPainter painter(&window);
        renderer.Paint(painter);
    }
    int compared = 0;
    for (int y = 0; y < window.height(); ++y) {
        for (int x = 0; x < window.width(); ++x) {
            if (renderer.Region().contains(QPoint(x / 2, y / 2))) {
                ASSERT_EQ(window.pixel(x, y), doubled.pixel(x, y)) << x << ", " << y;
                ++compared;
            } else {
                ASSERT_EQ(qAlpha(window.pixel(x, y)), 0) << x << ", " << y;
            }
        }
    }
    EXPECT_GT(compared, 2000);
}

}  // namespace
}  // namespace ostrel::desktop
