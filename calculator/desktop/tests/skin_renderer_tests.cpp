/*
 * Checks how SkinRenderer turns a skin picture into a window region and a painting with
 * see-through parts, and how it splits the opacity between the two modes. A renderer takes its
 * picture through SetPicture, optionally an alpha through SetAlpha, and is then painted onto a
 * transparent image whose pixels are read back. One test compares two complete main windows
 * instead, so that the text of the zones is covered too.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "skin/skin_renderer.h"
#include "windows/main_window.h"

namespace ostrel::desktop {
namespace {

// A 40 by 30 skin in the key colour with a grey panel and a hole in its middle.
QImage HoledSkin() {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    QPainter painter(&image);
    // The panel covers columns 4 to 35 and rows 4 to 25, the hole columns 16 to 23 and rows 12 to
    // 17. The test points below sit on or just beside these edges.
    painter.fillRect(QRect(4, 4, 32, 22), QColor(120, 120, 120));
    painter.fillRect(QRect(16, 12, 8, 6), QColor(255, 0, 255));
    return image;
}

// The target starts fully transparent, so any alpha read back from it was put there by Paint.
QImage Painted(const SkinRenderer& renderer, QSize size) {
    QImage target(size, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    renderer.Paint(painter);
    return target;
}

TEST(SkinRendererTest, TheKeyColourIsPaintedSeeThroughOutsideAndInHoles) {
    SkinRenderer renderer(OpacityMode::WindowOpacity);
    renderer.SetPicture(HoledSkin());
    const QImage shown = Painted(renderer, QSize(40, 30));
    struct Case {
        QPoint at;
        int alpha;
    };
    // (3, 10) and (15, 15) catch an outline that is off by one: the first lies just left of the
    // panel, the second is the last panel column before the hole.
    const Case cases[] = {{{0, 0}, 0},   {{39, 29}, 0},   {{3, 10}, 0},   {{20, 15}, 0},
                          {{4, 4}, 255}, {{35, 25}, 255}, {{15, 15}, 255}};
    for (const Case& c : cases) {
        EXPECT_EQ(qAlpha(shown.pixel(c.at)), c.alpha) << c.at.x() << ", " << c.at.y();
        // The region and the painting must agree on each point, or the window would have blank
        // spots inside its shape or lose painted ones.
        EXPECT_EQ(renderer.Region().contains(c.at), c.alpha == 255);
    }
}

TEST(SkinRendererTest, APictureAllOfTheKeyColourIsShownWhole) {
    QImage plain(10, 10, QImage::Format_RGB32);
    plain.fill(Qt::white);
    SkinRenderer renderer(OpacityMode::WindowOpacity);
    renderer.SetPicture(plain);
    // White counts as the key colour here, so the key depends on the picture and is not a fixed
    // magenta. The region comes out empty, and painting by it would leave nothing to see.
    EXPECT_TRUE(renderer.Region().isEmpty());
    EXPECT_EQ(Painted(renderer, QSize(10, 10)).pixel(5, 5), qRgba(255, 255, 255, 255));
}

TEST(SkinRendererTest, TheAlphaGoesToTheWindowOrIntoThePainting) {
    SkinRenderer window(OpacityMode::WindowOpacity);
    SkinRenderer painted(OpacityMode::PaintedAlpha);
    for (SkinRenderer* renderer : {&window, &painted}) {
        renderer->SetPicture(HoledSkin());
        renderer->SetAlpha(125);
    }
    EXPECT_NEAR(window.WindowOpacity(), 125 / 255.0, 1e-9);
    // Each mode applies the alpha in one place only. Applied in both, 125/255 would count twice
    // and give about 0.24 instead of 0.49.
    EXPECT_EQ(window.PaintOpacity(), 1.0);
    EXPECT_EQ(painted.WindowOpacity(), 1.0);
    EXPECT_NEAR(qAlpha(Painted(painted, QSize(40, 30)).pixel(5, 5)), 125, 1);
    EXPECT_EQ(qAlpha(Painted(painted, QSize(40, 30)).pixel(20, 15)), 0);
}

// The window painted with the alpha must look like the opaque window blended as a whole, text of
// the zones included.
TEST(SkinRendererTest, PaintedAlphaLooksLikeWindowOpacity) {
    constexpr int kAlpha = 125;
    SkinDescription skin;
    skin.Stack = {2, 2};
    MainWindow opaque(nullptr, OpacityMode::WindowOpacity);
    MainWindow painted(nullptr, OpacityMode::PaintedAlpha);
    QImage picture(200, 60, QImage::Format_RGB32);
    picture.fill(QColor(250, 240, 200));
    // One pixel in the corner gives the picture a key colour of its own. Without it the even cream
    // picture would be all key colour, the special case tested above.
    picture.setPixelColor(0, 0, QColor(255, 0, 255));
    for (MainWindow* window : {&opaque, &painted}) {
        window->ApplySkin(picture, skin);
        window->SetStackText(QStringLiteral("12345.678\r\n-9.5\r\n"));
        window->ApplyOpacity(kAlpha);
    }
    auto render = [](MainWindow& window) {
        QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        window.render(&image);
        return image;
    };
    const QImage full = render(opaque);
    const QImage faint = render(painted);
    int textPixels = 0;
    int worst = 0;
    for (int y = 0; y < full.height(); ++y) {
        const auto* fullRow = reinterpret_cast<const QRgb*>(full.constScanLine(y));
        const auto* faintRow = reinterpret_cast<const QRgb*>(faint.constScanLine(y));
        for (int x = 0; x < full.width(); ++x) {
            // Both are premultiplied: the window system's blend scales every channel.
            const QRgb f = fullRow[x];
            const QRgb p = faintRow[x];
            // The background has a red value of 250, so a value below 200 points to the dark text.
            // The count keeps the comparison from passing on windows that drew no text.
            textPixels += qRed(f) < 200 ? 1 : 0;
            // For the background's red this expects 250 * 125 / 255 = 122. The worst difference
            // over all channels is kept, and the small bound on it leaves room for rounding.
            worst = std::max({worst, std::abs(qRed(f) * kAlpha / 255 - qRed(p)),
                              std::abs(qGreen(f) * kAlpha / 255 - qGreen(p)),
                              std::abs(qBlue(f) * kAlpha / 255 - qBlue(p)),
                              std::abs(qAlpha(f) * kAlpha / 255 - qAlpha(p))});
        }
    }
    EXPECT_GT(textPixels, 20);
    EXPECT_LE(worst, 3);
}

// A skin whose outline is a one-pixel checkerboard: a clip of one rectangle per run made the
// raster engine crash; the picture is painted through its transparency instead.
TEST(SkinRendererTest, AScreenDoorSkinIsPaintedPixelForPixel) {
    constexpr int kSide = 1600;
    QImage picture(kSide, kSide, QImage::Format_RGB32);
    for (int y = 0; y < kSide; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < kSide; ++x) {
            // Even sums of x and y are key colour, so each row has 800 separate runs of one pixel,
            // 1,280,000 in the whole picture.
            row[x] = (x + y) % 2 == 0 ? qRgb(255, 0, 255) : qRgb(40, 90, 160);
        }
    }
    for (OpacityMode mode : {OpacityMode::WindowOpacity, OpacityMode::PaintedAlpha}) {
        SkinRenderer renderer(mode);
        renderer.SetPicture(picture);
        const QImage shown = Painted(renderer, picture.size());
        for (const QPoint at : {QPoint(0, 0), QPoint(1, 0), QPoint(801, 800), QPoint(802, 800),
                                QPoint(kSide - 1, kSide - 1), QPoint(kSide - 2, kSide - 1)}) {
            const bool key = (at.x() + at.y()) % 2 == 0;
            // SetAlpha is not called, so both modes must give the full colour, and a key pixel
            // must be zero in every channel.
            EXPECT_EQ(shown.pixel(at), key ? 0u : qRgb(40, 90, 160)) << at.x() << ", " << at.y();
        }
    }
}

// The 2x pictures carry a device pixel ratio: the painted picture keeps its size in window
// pixels and its key colour stays see-through.
TEST(SkinRendererTest, APictureWithAPixelRatioIsPaintedAtItsSize) {
    // Doubling without smoothing copies whole pixels, so no blend of grey and key colour appears
    // along the edges.
    QImage dense = HoledSkin().scaled(80, 60);
    dense.setDevicePixelRatio(2);
    SkinRenderer renderer(OpacityMode::WindowOpacity);
    renderer.SetPicture(dense);
    const QImage shown = Painted(renderer, QSize(40, 30));
    // Were the ratio ignored, (5, 5) would fall on the doubled picture's outer margin and (20, 15)
    // on its panel, and both checks would fail.
    EXPECT_EQ(qAlpha(shown.pixel(5, 5)), 255);
    EXPECT_EQ(qAlpha(shown.pixel(20, 15)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(39, 29)), 0);
}

}  // namespace
}  // namespace ostrel::desktop
