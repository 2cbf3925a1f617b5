/*
 * Checks how a picture is turned into a window outline, with the colour of its top-left pixel as
 * the one left out. BuildRunRectangles gives one rectangle for each horizontal run of other
 * pixels, and BuildWindowRegion makes a region of the picture. Small drawn pictures are compared
 * pixel by pixel with the exact outline. Pictures with too many runs get a coarser outline, which
 * may cover more than the shape but must not lose any of it.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <vector>

#include "skin/window_region.h"

namespace ostrel::desktop {
namespace {

// Builds a picture from rows of characters: '.' is white, '#' black, 'r' red.
QImage Picture(const std::vector<const char*>& rows) {
    // The first row sets the width for all, so there must be at least one row and no other may be
    // shorter.
    const int width = static_cast<int>(std::strlen(rows.front()));
    QImage image(width, static_cast<int>(rows.size()), QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < width; ++x) {
            const char c = rows[static_cast<std::size_t>(y)][x];
            // Any character other than '.' and '#' comes out red, not just 'r'.
            image.setPixelColor(x, y, c == '.' ? Qt::white : c == '#' ? Qt::black : Qt::red);
        }
    }
    return image;
}

// Every pixel inside the region must be a pixel of another colour than the top-left one.
void ExpectRegionCoversExactly(const QImage& picture, const QRegion& region) {
    const QRgb transparent = picture.pixel(0, 0);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Equality works both ways: a shape pixel left out fails, and so does a covered pixel
            // of the corner colour.
            EXPECT_EQ(region.contains(QPoint(x, y)), picture.pixel(x, y) != transparent)
                << "pixel " << x << ", " << y;
        }
    }
}

TEST(WindowRegionTest, SmallPictureGivesItsTwoRuns) {
    const QImage picture = Picture({".#.", "##."});
    // Rectangles from two corner points include both corners, so (1, 0) to (1, 0) is one pixel
    // wide and (0, 1) to (1, 1) is two.
    EXPECT_EQ(BuildRunRectangles(picture), (std::vector<QRect>{QRect(QPoint(1, 0), QPoint(1, 0)),
                                                               QRect(QPoint(0, 1), QPoint(1, 1))}));
    const QRegion region = BuildWindowRegion(picture);
    ExpectRegionCoversExactly(picture, region);
    // The rectangles of a QRegion do not overlap, so their areas add up to the pixel count, 1 + 2
    // = 3.
    int area = 0;
    for (const QRect& rect : region) {
        area += rect.width() * rect.height();
    }
    EXPECT_EQ(area, 3);
}

TEST(WindowRegionTest, RunsReachingTheRightEdgeCloseAtTheWidth) {
    const QImage picture = Picture({".##", "..#", "#.."});
    // In the first row the run opens at x = 1 and no white pixel ends it, so it closes at the
    // width: 3 - 1 = 2 pixels.
    EXPECT_EQ(BuildRunRectangles(picture),
              (std::vector<QRect>{QRect(1, 0, 2, 1), QRect(2, 1, 1, 1), QRect(0, 2, 1, 1)}));
}

TEST(WindowRegionTest, APictureOfOneColourGivesNoRegion) {
    const QImage picture = Picture({"...", "..."});
    EXPECT_TRUE(BuildRunRectangles(picture).empty());
    EXPECT_TRUE(BuildWindowRegion(picture).isEmpty());
}

TEST(WindowRegionTest, TheCornerColourIsAHoleWhereverItOccurs) {
    const QImage picture = Picture({
        "........",
        ".######.",
        ".##..##.",
        ".#r..r#.",
        ".######.",
        "........",
    });
    const QRegion region = BuildWindowRegion(picture);
    ExpectRegionCoversExactly(picture, region);
    // This white pixel is enclosed by the shape, yet it is left out: colour alone decides, not a
    // connection to the border.
    EXPECT_FALSE(region.contains(QPoint(3, 2)));
    EXPECT_TRUE(region.contains(QPoint(2, 3)));
}

// Only blue differs, 183 against 182. The comparison has no tolerance, so the second pixel still
// forms a run.
TEST(WindowRegionTest, ColoursDifferingInOneComponentCount) {
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixelColor(0, 0, QColor(255, 254, 183));
    picture.setPixelColor(1, 0, QColor(255, 254, 182));
    EXPECT_EQ(BuildRunRectangles(picture).size(), 1u);
}

TEST(WindowRegionTest, RegionOfALargeShapeMatchesItsPixels) {
    QImage picture(97, 61, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int dx = x - 48;
            const int dy = y - 30;
            const int d = dx * dx + dy * dy;
            // A ring around the middle pixel (48, 30), with many rows holding two runs. In row 30
            // they are x = 19 to 37 and 59 to 77, since dx must lie between 11 and 29 on either
            // side.
            if (d < 900 && d > 100) {
                picture.setPixelColor(x, y, Qt::blue);
            }
        }
    }
    ExpectRegionCoversExactly(picture, BuildWindowRegion(picture));
}

// Pictures whose outline is finer than the window system takes in one request: a one-pixel
// checkerboard ("screen door" translucency) and noise with half its pixels of the key colour.
QImage ScreenDoor(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            // Pixel (0, 0) has an even sum and so sets the key colour. At side 1600 each row has
            // 800 runs of one pixel, 1,280,000 in all.
            row[x] = (x + y) % 2 == 0 ? qRgb(255, 0, 255) : qRgb(40, 90, 160);
        }
    }
    return image;
}

QImage HalfKeyNoise(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    // A fixed start value gives the same noise in each run of the test. The unsigned arithmetic
    // below wraps around by definition.
    quint32 state = 12345;
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            state = state * 1664525u + 1013904223u;
            row[x] = (state >> 31) != 0 ? qRgb(255, 0, 255) : qRgb(40, 90, 160);
        }
    }
    // The noise may have put the other colour here, which would swap the roles of the two colours.
    image.setPixel(0, 0, qRgb(255, 0, 255));
    return image;
}

// Every pixel unlike the top-left one lies inside the region, and the region inside the picture.
void ExpectRegionCoversAtLeast(const QImage& picture, const QRegion& region) {
    const QRgb key = picture.pixel(0, 0);
    // Misses are summed and checked once, as a check per pixel would report up to 4,194,304
    // failures for a side of 2048.
    int missed = 0;
    for (int y = 0; y < picture.height(); ++y) {
        // Reads four bytes per pixel, so the picture must be in a 32-bit format; one from
        // Picture() would be misread.
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            missed += row[x] != key && !region.contains(QPoint(x, y)) ? 1 : 0;
        }
    }
    EXPECT_EQ(missed, 0);
    EXPECT_TRUE(QRegion(picture.rect()).contains(region.boundingRect()));
}

TEST(WindowRegionTest, FineOutlinesAreCoarsenedToWhatTheWindowSystemTakes) {
    struct Case {
        const char* what;
        QImage picture;
    };
    // At 1999 pixels, cells of an even size do not fit a whole number of times, and the outline
    // must still end at the picture's edge.
    const Case cases[] = {
        {"1600 checkerboard", ScreenDoor(1600)},
        {"2048 checkerboard", ScreenDoor(2048)},
        {"4096 noise, half of the key colour", HalfKeyNoise(4096)},
        {"odd size checkerboard", ScreenDoor(1999)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QRegion region = BuildWindowRegion(c.picture);
        EXPECT_GT(region.rectCount(), 0);
        EXPECT_LE(region.rectCount(), kMaxOutlineRectangles);
        // The 4096 picture is checked for its rectangle count only; its coverage would take
        // 16,777,216 lookups.
        if (c.picture.width() <= 2048) {
            ExpectRegionCoversAtLeast(c.picture, region);
        }
    }
}

TEST(WindowRegionTest, CoarseCellsBelongToTheOutlineWhenAnyPixelDoes) {
    // Three runs; with room for two rectangles, 2-pixel cells give two.
    const QImage picture = Picture({
        "......",
        ".#.#..",
        "......",
        "......",
        "....#.",
        "......",
    });
    // Pixels (1, 1) and (3, 1) mark the cells at x = 0 and x = 2, which join into one 4 by 2
    // rectangle; (4, 4) marks the cell starting there. A limit of 3 equals the number of runs, so
    // it already allows the exact outline.
    EXPECT_EQ(BuildWindowRegion(picture, 2),
              QRegion(QRect(0, 0, 4, 2)) + QRegion(QRect(4, 4, 2, 2)));
    // With enough room, the outline stays exact.
    ExpectRegionCoversExactly(picture, BuildWindowRegion(picture, 3));
}

}  // namespace
}  // namespace ostrel::desktop
