// Checks of the shipped artwork against the rules the program applies to it: the outline is
// every pixel that differs from the top-left one, and each zone must lie on the drawn window.

#include "common/key_value_file.h"
#include "common/leading_number.h"
#include "common/text_file.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <queue>
#include <string>
#include <vector>

namespace {

// Both folders arrive as compile-time macros, which must expand to string literals for
// QStringLiteral to accept them.
const QString kArtworkDir = QStringLiteral(OSTREL_ARTWORK_DIR);
const QString kRuntimeDir = QStringLiteral(OSTREL_RUNTIME_DIR);
const QRgb kKeyColour = qRgb(255, 254, 183);

// A zone's size is fixed here, while its place is looked up by key, so one table serves the
// built-in values and the skin files alike.
struct Zone {
    const char* key;  // prefix of the "_x" and "_y" keys
    QSize size;
};

const Zone kZones[] = {
    {"stack", {180, 80}},           {"entry_zone", {180, 20}},   {"quit_zone", {20, 20}},
    {"rad_deg_zone", {32, 20}},     {"decimal_zone", {32, 20}},  {"ontop_zone", {20, 20}},
    {"large_stack_zone", {20, 20}}, {"commands_zone", {20, 20}},
};

// Each name is a prefix too: "_R", "_G" and "_B" are appended to form the three keys of one
// colour.
const char* const kColourKeys[] = {"stack_text_color", "entry_zone_text_color",
                                   "rad_deg_text_color", "decimal_text_color"};

using Values = std::map<std::string, std::string>;

// The values built into the program for the "default" skin.
Values BuiltInValues() {
    // Two entries for each row of kZones, under the same prefixes. A zone added there needs its
    // pair here, or ZoneRect throws on the missing key.
    Values values = {{"stack_x", "17"},
                     {"stack_y", "50"},
                     {"entry_zone_x", "17"},
                     {"entry_zone_y", "152"},
                     {"quit_zone_x", "236"},
                     {"quit_zone_y", "10"},
                     {"rad_deg_zone_x", "211"},
                     {"rad_deg_zone_y", "40"},
                     {"decimal_zone_x", "211"},
                     {"decimal_zone_y", "62"},
                     {"ontop_zone_x", "216"},
                     {"ontop_zone_y", "10"},
                     {"large_stack_zone_x", "216"},
                     {"large_stack_zone_y", "86"},
                     {"commands_zone_x", "216"},
                     {"commands_zone_y", "113"}};
    return values;
}

// Reads the depth from the file's own header, because a loaded QImage may have been converted to
// another format. Gives -1 when the file can't be opened, is shorter than 30 bytes or doesn't
// start with "BM".
int BitsPerPixel(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray header = file.read(30);
    if (header.size() < 30 || !header.startsWith("BM")) {
        return -1;
    }
    // The bit count is a little-endian 16-bit number at offset 28, so the bytes 24 and 0 give 24.
    // The casts keep a byte of 128 or more from turning negative before the two are joined.
    return static_cast<unsigned char>(header[28]) | (static_cast<unsigned char>(header[29]) << 8);
}

QRect ZoneRect(const Values& values, const Zone& zone) {
    // With the built-in values, "stack" becomes the rectangle at (17, 50) of 180 by 80. The
    // lookups use at(), so a missing key throws and fails the test instead of quietly placing the
    // zone somewhere.
    const std::string key = zone.key;
    return QRect(ostrel::ReadLeadingInt16(values.at(key + "_x")),
                 ostrel::ReadLeadingInt16(values.at(key + "_y")), zone.size.width(),
                 zone.size.height());
}

// Pixels of the top-left colour that cannot be reached from the picture's border through
// pixels of that colour: holes in the window.
int CountHolePixels(const QImage& image) {
    // The image must not be null, as its first pixel defines what counts as outside.
    const QRgb transparent = image.pixel(0, 0);
    const int w = image.width();
    const int h = image.height();
    std::vector<char> reached(static_cast<std::size_t>(w) * h, 0);
    std::queue<QPoint> open;
    // Queues a pixel once at most. The bounds are tested first because the index into reached and
    // the pixel read are valid only inside the picture.
    auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h || reached[y * w + x] ||
            image.pixel(x, y) != transparent) {
            return;
        }
        reached[y * w + x] = 1;
        open.push(QPoint(x, y));
    };
    // The search starts from all four edges, not just the top-left corner, so outside areas that
    // the window separates from one another are all reached.
    for (int x = 0; x < w; ++x) {
        visit(x, 0);
        visit(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        visit(0, y);
        visit(w - 1, y);
    }
    // Spreads to the four side neighbours only. An area that touches the outside merely at a
    // pixel's corner therefore still counts as a hole.
    while (!open.empty()) {
        const QPoint p = open.front();
        open.pop();
        visit(p.x() + 1, p.y());
        visit(p.x() - 1, p.y());
        visit(p.x(), p.y() + 1);
        visit(p.x(), p.y() - 1);
    }
    int holes = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Adds one for a pixel that has the outside colour but was never reached by the
            // search.
            holes += image.pixel(x, y) == transparent && !reached[y * w + x];
        }
    }
    return holes;
}

// Every zone lies inside the picture, on opaque pixels only, and no two zones overlap.
void ExpectZonesOnWindow(const QImage& image, const Values& values) {
    // Outside is whatever the top-left pixel shows, so the caller has to make sure that the
    // picture loaded and that this pixel has the key colour.
    const QRgb transparent = image.pixel(0, 0);
    std::vector<QRect> placed;
    for (const Zone& zone : kZones) {
        SCOPED_TRACE(zone.key);
        const QRect rect = ZoneRect(values, zone);
        // Guards the pixel reads below. A failure leaves this function at once, so the zones after
        // this one go unchecked, but the calling test carries on.
        ASSERT_TRUE(image.rect().contains(rect));
        int transparentPixels = 0;
        // QRect's bottom() and right() are the last row and column inside it, hence the <=. The
        // built-in stack zone covers columns 17 to 196 and rows 50 to 129.
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                transparentPixels += image.pixel(x, y) == transparent;
            }
        }
        EXPECT_EQ(transparentPixels, 0);
        // Comparing with the zones already placed is enough to test each pair once.
        for (const QRect& other : placed) {
            EXPECT_FALSE(rect.intersects(other));
        }
        placed.push_back(rect);
    }
}

TEST(BuiltInSkin, IsA24BitPictureOfTheRightSizeWithTheKeyColourAtTheTopLeft) {
    const QString path = QStringLiteral(":/calculator/default_skin.bmp");
    EXPECT_EQ(BitsPerPixel(path), 24);
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(262, 188));
    EXPECT_EQ(image.pixel(0, 0), kKeyColour);
}

TEST(BuiltInSkin, ItsZonesLieOnTheWindowAtTheBuiltInPlaces) {
    ExpectZonesOnWindow(QImage(QStringLiteral(":/calculator/default_skin.bmp")), BuiltInValues());
}

TEST(ProgramIcon, IsA256PixelSquareWithTransparentCorners) {
    const QImage icon(QStringLiteral(":/calculator/ostrel.png"));
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(256, 256));
    EXPECT_TRUE(icon.hasAlphaChannel());
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    // The centre must be fully opaque, so an icon that is transparent throughout doesn't pass.
    EXPECT_EQ(qAlpha(icon.pixel(128, 128)), 255);
}

// The parameter is a skin's file stem. Path adds the folder and the extension, so "amber" and
// "osk" lead to "/skins/amber.osk" under the artwork folder.
class ShippedSkin : public testing::TestWithParam<const char*> {
  protected:
    QString Path(const char* extension) const {
        return kArtworkDir + "/skins/" + GetParam() + "." + extension;
    }
};

TEST_P(ShippedSkin, DescriptionNamesEveryKeyOnceInCrLfLines) {
    QFile file(Path("osk"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.endsWith("\r\n"));
    // Equal counts mean that no line feed stands without a carriage return before it.
    EXPECT_EQ(text.count('\n'), text.count("\r\n"));

    const auto lines =
        ostrel::ReadKeyValueFile(Path("osk").toStdString(), ostrel::kSmallTextFileBound);
    ASSERT_TRUE(lines.has_value());
    std::map<std::string, int> seen;
    for (const auto& line : *lines) {
        ++seen[line.key];
    }
    // The full list has 29 keys: the bitmap, 4 colours of 3 components each, and 8 zones of 2
    // coordinates each.
    std::vector<std::string> expected = {"bitmap_file"};
    for (const char* colour : kColourKeys) {
        for (const char* component : {"_R", "_G", "_B"}) {
            expected.push_back(std::string(colour) + component);
        }
    }
    for (const Zone& zone : kZones) {
        expected.push_back(std::string(zone.key) + "_x");
        expected.push_back(std::string(zone.key) + "_y");
    }
    // Together with the loop below this rules out unknown keys as well as missing and repeated
    // ones. The size has to be compared first, because seen[key] inserts an entry for a key that
    // isn't there.
    EXPECT_EQ(seen.size(), expected.size());
    for (const std::string& key : expected) {
        EXPECT_EQ(seen[key], 1) << key;
    }
}

TEST_P(ShippedSkin, BitmapIsA24BitPictureInTheSkinsFolderUnderTheZones) {
    const auto lines =
        ostrel::ReadKeyValueFile(Path("osk").toStdString(), ostrel::kSmallTextFileBound);
    ASSERT_TRUE(lines.has_value());
    Values values;
    for (const auto& line : *lines) {
        // A repeated key would keep its last value here; the test above is the one that rejects
        // repeats.
        values[line.key] = line.value;
    }
    const std::string bitmap = values["bitmap_file"];
    // For the stem "amber" the description must name "amber.bmp".
    EXPECT_EQ(bitmap, std::string(GetParam()) + ".bmp");
    EXPECT_EQ(bitmap.find_first_of("/\\"), std::string::npos);

    const QString path = kArtworkDir + "/skins/" + QString::fromStdString(bitmap);
    EXPECT_EQ(BitsPerPixel(path), 24);
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(0, 0), kKeyColour);
    // Comes after the null check and the key colour check, since both the outline and the zone
    // test rest on pixel (0, 0).
    ExpectZonesOnWindow(image, values);
    for (const char* colour : kColourKeys) {
        for (const char* component : {"_R", "_G", "_B"}) {
            const int value = ostrel::ReadLeadingInt16(values[std::string(colour) + component]);
            EXPECT_GE(value, 0);
            EXPECT_LE(value, 255);
        }
    }
}

TEST_P(ShippedSkin, IsPlacedBesideTheProgramInTheBuildTree) {
    for (const char* extension : {"osk", "bmp"}) {
        QFile source(Path(extension));
        QFile placed(kRuntimeDir + "/skins/" + GetParam() + "." + extension);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        ASSERT_TRUE(placed.open(QIODevice::ReadOnly)) << placed.fileName().toStdString();
        // Compares the bytes, so a stale copy in the build tree fails even if it still loads.
        EXPECT_EQ(source.readAll(), placed.readAll());
    }
}

// Runs each of the three ShippedSkin tests once per stem. The same names are listed again in
// SkinShapes and DoubleDensityArtwork, so a new skin has to be added in all of these places.
INSTANTIATE_TEST_SUITE_P(Skins, ShippedSkin, testing::Values("amber", "lagoon", "cherry"));

TEST(SkinShapes, DifferFromOneAnotherAndOneHasAHole) {
    std::vector<QSize> sizes;
    int skinsWithHoles = 0;
    for (const char* name : {"amber", "lagoon", "cherry"}) {
        const QImage image(kArtworkDir + "/skins/" + name + ".bmp");
        ASSERT_FALSE(image.isNull()) << name;
        sizes.push_back(image.size());
        // Not a plain rectangle: a corner pixel is outside the window.
        EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1), image.pixel(0, 0)) << name;
        // Counts skins, not pixels: the comparison adds 1 however large the hole is.
        skinsWithHoles += CountHolePixels(image) > 0;
    }
    EXPECT_GE(skinsWithHoles, 1);
    // QSize has no ordering of its own, so the sizes are sorted by width and then height. Equal
    // sizes end up side by side, where adjacent_find detects them.
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) {
        return std::pair(a.width(), a.height()) < std::pair(b.width(), b.height());
    });
    EXPECT_EQ(std::adjacent_find(sizes.begin(), sizes.end()), sizes.end());
    EXPECT_EQ(CountHolePixels(QImage(QStringLiteral(":/calculator/default_skin.bmp"))), 0);
}

TEST(RuntimeFiles, HelpDocumentAndIconArePlacedBesideTheProgram) {
    QFile pdf(kRuntimeDir + "/Ostrel.pdf");
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray document = pdf.readAll();
    EXPECT_TRUE(document.startsWith("%PDF-"));
    EXPECT_GT(document.size(), 20000);
    EXPECT_FALSE(QImage(kRuntimeDir + "/ostrel.png").isNull());
}

}  // namespace

// The double-density form of a picture is the same design: exactly twice the size, the same key
// colour, and the same outline except along its edge. A pixel of the plain picture well inside
// (or well outside) the window, with its eight neighbours alike, is inside (outside) in all four
// pixels of the double form that it stands for.
void ExpectDoubleFormOfTheSameDesign(const QString& plainPath, const QString& doublePath) {
    SCOPED_TRACE(doublePath.toStdString());
    EXPECT_EQ(BitsPerPixel(doublePath), BitsPerPixel(plainPath));
    // Both pictures are brought to one format so that their pixel values can be compared directly.
    const QImage plain = QImage(plainPath).convertToFormat(QImage::Format_RGB32);
    const QImage doubled = QImage(doublePath).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(plain.isNull());
    ASSERT_FALSE(doubled.isNull());
    // Exact doubling keeps every read of the double form below within its bounds.
    ASSERT_EQ(doubled.size(), plain.size() * 2);
    EXPECT_EQ(doubled.pixel(0, 0), plain.pixel(0, 0));
    const QRgb key = plain.pixel(0, 0);
    int differing = 0;
    // The outermost rows and columns are left out because they lack some of the eight neighbours.
    for (int y = 1; y + 1 < plain.height(); ++y) {
        for (int x = 1; x + 1 < plain.width(); ++x) {
            const bool inside = plain.pixel(x, y) != key;
            bool settled = true;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    settled = settled && (plain.pixel(x + dx, y + dy) != key) == inside;
                }
            }
            // Pixels along the outline are skipped, as the finer picture may draw a slanted or
            // curved edge differently there.
            if (!settled) {
                continue;
            }
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    // Plain pixel (10, 7) stands for (20, 14), (21, 14), (20, 15) and (21, 15).
                    // Each of the four that lies on the other side of the outline adds one.
                    differing += (doubled.pixel(2 * x + dx, 2 * y + dy) != key) != inside;
                }
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST(DoubleDensityArtwork, EachPictureHasADoubleFormOfTheSameDesign) {
    ExpectDoubleFormOfTheSameDesign(QStringLiteral(":/calculator/default_skin.bmp"),
                                    QStringLiteral(":/calculator/default_skin@2x.bmp"));
    for (const char* name : {"amber", "lagoon", "cherry"}) {
        const QString stem = kArtworkDir + "/skins/" + name;
        ExpectDoubleFormOfTheSameDesign(stem + ".bmp", stem + "@2x.bmp");
        // Beside the program too, where it looks for the double form of the plain picture.
        QFile source(stem + "@2x.bmp");
        QFile placed(kRuntimeDir + "/skins/" + name + "@2x.bmp");
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        ASSERT_TRUE(placed.open(QIODevice::ReadOnly)) << placed.fileName().toStdString();
        EXPECT_EQ(source.readAll(), placed.readAll());
    }
}

TEST(DoubleDensityArtwork, TheProgramIconHasA512PixelFormThatItsIconTakes) {
    const QImage icon(QStringLiteral(":/calculator/ostrel@2x.png"));
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(512, 512));
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(256, 256)), 255);
    // The tray and the windows name the plain file; on a screen of scale 2 Qt adds the "@2x"
    // form beside it.
    qputenv("QT_SCALE_FACTOR", "2");
    // The scale factor above is read when the application object is constructed, so it must be set
    // before that. The QPixmap below in turn needs the application to exist.
    int argc = 1;
    char name[] = "artwork_tests";
    char* argv[] = {name, nullptr};
    const QGuiApplication app(argc, argv);
    const QPixmap dense =
        QIcon(QStringLiteral(":/calculator/ostrel.png")).pixmap(QSize(256, 256), 2.0);
    // 256 logical units at ratio 2.0 make 512 real pixels, which only the larger file can supply
    // without being enlarged.
    EXPECT_EQ(dense.size(), QSize(512, 512));
    EXPECT_EQ(dense.devicePixelRatio(), 2.0);
}
