/*
 * Writes throwaway pictures into a temporary folder and checks which file SharpPixmap picks for a
 * given screen scale. Colour tells the two forms apart: the plain picture is red and the double
 * one blue. The program has its own main because a QPixmap needs a running QGuiApplication.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include "sharp_pixmap.h"

namespace ostrel {
namespace {

TEST(SharpPixmapTest, DenseScreensGetTheDoubleFormAtThePlainSize) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString plain = folder.filePath(QStringLiteral("title.png"));
    QImage small(30, 20, QImage::Format_RGB32);
    small.fill(Qt::red);
    QImage large(60, 40, QImage::Format_RGB32);
    large.fill(Qt::blue);
    ASSERT_TRUE(small.save(plain));

    // This has to run before the double form is saved, since it covers the case where only the
    // plain file exists.
    EXPECT_EQ(SharpPixmap(plain, 2.0).devicePixelRatio(), 1.0) << "no double form beside it";
    ASSERT_TRUE(large.save(DoubleSizePicturePath(plain)));
    const struct {
        qreal screen;
        qreal picture;
        QRgb colour;
    } cases[] = {
        {1.0, 1.0, qRgb(255, 0, 0)}, {1.5, 2.0, qRgb(0, 0, 255)}, {2.0, 2.0, qRgb(0, 0, 255)}};
    for (const auto& c : cases) {
        const QPixmap shown = SharpPixmap(plain, c.screen);
        EXPECT_EQ(shown.devicePixelRatio(), c.picture) << c.screen;
        // The blue picture of 60 by 40 at ratio 2.0 must still lay out as 30 by 20.
        EXPECT_EQ(shown.deviceIndependentSize().toSize(), QSize(30, 20)) << c.screen;
        EXPECT_EQ(shown.toImage().pixel(0, 0), c.colour) << c.screen;
    }
    EXPECT_EQ(DoubleSizePicturePath(QStringLiteral(":/game/mobile.png")),
              QStringLiteral(":/game/mobile@2x.png"));
}

}  // namespace
}  // namespace ostrel

int main(int argc, char** argv) {
    // Pictures need a platform but no screen; listing the tests at build time has no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
