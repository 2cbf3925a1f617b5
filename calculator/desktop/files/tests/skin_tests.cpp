/*
 * Checks how skin descriptions are read, written and kept within the skins folder. Lines pass
 * through ApplySkinLines, which changes the given SkinDescription in place and reports the bitmap
 * separately. Starting values matter in these tests, since whatever a description does not name
 * has to survive the reading.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/skin_description.h"

namespace ostrel::desktop {
namespace {

const std::filesystem::path kSkins = "/opt/Ostrel/skins";

TEST(SkinDescriptionTest, ReadsColoursAndPlacesAndKeepsWhatItDoesNotName) {
    SkinDescription skin;
    // Differs from the default {17, 50}, so the assertion can tell an ignored line from a reset.
    skin.Stack = {30, 44};
    const SkinReadResult result =
        ApplySkinLines({"stack_text_color_R=200", "stack_text_color_G= 10.5", "entry_zone_y=140",
                        "decimal_zone_x=-4", "commands_zone_y=abc", "Stack_x=99", "stack_y =12", "",
                        "no separator"},
                       kSkins, skin);
    EXPECT_FALSE(result.NamesBitmap);
    EXPECT_EQ(skin.StackTextColor, (SkinColor{200, 10, 0}));
    EXPECT_EQ(skin.EntryZone, (ZonePlace{17, 140}));
    EXPECT_EQ(skin.DecimalZone, (ZonePlace{-4, 62}));
    // Text that is not a number is stored as 0; it does not leave the default 113 in place.
    EXPECT_EQ(skin.FunctionsZone, (ZonePlace{216, 0}));
    EXPECT_EQ(skin.Stack, (ZonePlace{30, 44}));  // other letter case and blanks: ignored
}

// A backslash separates folders just as a slash does. "set/../../x.bmp" begins inside the folder
// but climbs out of it, so looking at the first part alone would not be enough.
TEST(SkinDescriptionTest, BitmapNamesStayInsideTheSkinsFolder) {
    const std::pair<std::string, std::optional<std::filesystem::path>> cases[] = {
        {"aqua.bmp", kSkins / "aqua.bmp"},
        {"set/aqua.bmp", kSkins / "set/aqua.bmp"},
        {"set\\aqua.bmp", kSkins / "set/aqua.bmp"},
        {"with blank.bmp", kSkins / "with blank.bmp"},
        {"../ostrel.ini", std::nullopt},
        {"set/../../x.bmp", std::nullopt},
        {"..\\..\\x.bmp", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ResolveSkinBitmapPath(kSkins, name), expected);
    }
}

TEST(SkinDescriptionTest, AReadBitmapLineIsReportedEvenWhenRefused) {
    SkinDescription skin;
    SkinReadResult result = ApplySkinLines({"bitmap_file=../../secret.bmp"}, kSkins, skin);
    EXPECT_TRUE(result.NamesBitmap);
    EXPECT_FALSE(result.BitmapPath.has_value());
    // The same result variable is assigned anew, so the path cannot be left from the refused line.
    result = ApplySkinLines({"bitmap_file=round.bmp"}, kSkins, skin);
    EXPECT_EQ(result.BitmapPath, kSkins / "round.bmp");
}

TEST(SkinDescriptionTest, WrittenDescriptionsReadBackWhole) {
    SkinDescription skin;
    skin.StackTextColor = {255, 176, 40};
    skin.DecimalTextColor.B = 9;
    skin.Stack = {-3, 50};
    skin.FunctionsZone = {216, 32767};
    const std::vector<std::string> lines = FormatSkinDescriptionLines(skin, "sub/amber.bmp");
    // One bitmap line, 4 colours of 3 components and 8 places of 2 coordinates make 1 + 12 + 16 =
    // 29. The places therefore begin at index 13.
    ASSERT_EQ(lines.size(), 29u);
    EXPECT_EQ(lines[0], "bitmap_file=sub/amber.bmp");
    EXPECT_EQ(lines[1], "stack_text_color_R=255");
    EXPECT_EQ(lines[13], "stack_x=-3");

    SkinDescription read;
    const SkinReadResult result = ApplySkinLines(lines, kSkins, read);
    EXPECT_EQ(read, skin);
    EXPECT_EQ(result.BitmapPath, kSkins / "sub/amber.bmp");
}

// The fields may hold numbers outside 0..255; the limit is applied when a colour is drawn.
TEST(SkinDescriptionTest, ColourComponentsAreClampedForDrawing) {
    EXPECT_EQ(ClampColorComponent(300), 255);
    EXPECT_EQ(ClampColorComponent(-5), 0);
    EXPECT_EQ(ClampColorComponent(128), 128);
}

}  // namespace
}  // namespace ostrel::desktop
