/*
 * Checks the settings text in both directions: ApplySettingsLines turns lines into a CalcSettings
 * plus calls on a target, and FormatSettingsLines turns the values back into lines. The tests that
 * read go through one helper that starts from default settings, so a test states just what its
 * lines change. The target turns each call into a string, which lets one vector comparison check
 * values, number of calls and order together. The round trip near the end joins both directions by
 * reading what was just written.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/calc_settings.h"

namespace ostrel::desktop {
namespace {

// Records what reading asks of the windows, in order.
class RecordingTarget : public SettingsReadTarget {
  public:
    // std::to_string prints a double with six decimals, so 30 is recorded as "x 30.000000" and
    // expected strings must be spelled that way.
    void MoveWindowX(double x) override { calls.push_back("x " + std::to_string(x)); }
    void MoveWindowY(double y) override { calls.push_back("y " + std::to_string(y)); }
    void AlwaysOnTopRead(CheckValue v) override { calls.push_back("ontop " + std::to_string(v)); }
    void ShowFunctionWindowRead(CheckValue v) override {
        calls.push_back("functions " + std::to_string(v));
    }
    void TransparencyRead(std::int16_t a) override {
        calls.push_back("alpha " + std::to_string(a));
    }
    void DecimalsRead(std::int16_t d) override { calls.push_back("decimals " + std::to_string(d)); }
    void RadiansRead(bool r) override { calls.push_back(r ? "rad" : "deg"); }

    std::vector<std::string> calls;
};

// Starts from default settings on each call. A test that wants the calls passes its own target;
// otherwise they go to a local one that is dropped on return.
CalcSettings Read(const std::vector<std::string>& lines, RecordingTarget* target = nullptr) {
    CalcSettings settings;
    RecordingTarget local;
    ApplySettingsLines(lines, settings, target != nullptr ? *target : local);
    return settings;
}

// The window place is not part of CalcSettings, so 100 and 50 are passed beside it. The comparison
// covers the order of the lines as well as their text.
TEST(SettingsFileTest, WritesTheFifteenLinesOfTheStartValues) {
    const std::vector<std::string> expected = {
        "WindowPositionX= 100",
        "WindowPositionY= 50",
        "AlwaysOnTop= 0",
        "ShowFunctionWindow= 0",
        "HideWindows= 0",
        "Transparency= 255",
        "Decimals= 15",
        "Radians=True",
        "FillDecimals= 1",
        "KeepFullPrecision= 1",
        "UpdateStackOnDecimal= 1",
        "EngineeringFormat= 1",
        "QuitOnHide= 0",
        "ConfirmQuit= 1",
        "SkinFile=default",
    };
    EXPECT_EQ(FormatSettingsLines(CalcSettings{}, 100, 50), expected);
}

// The first character is the place of the sign: a blank for zero and above, a minus below zero.
TEST(SettingsFileTest, NumbersCarryABlankOrAMinusAndKeepTheirFraction) {
    EXPECT_EQ(FormatSettingsNumber(0), " 0");
    EXPECT_EQ(FormatSettingsNumber(1), " 1");
    EXPECT_EQ(FormatSettingsNumber(-8), "-8");
    EXPECT_EQ(FormatSettingsNumber(12.5), " 12.5");
    EXPECT_EQ(FormatSettingsNumber(-0.25), "-0.25");
}

// Comparing the whole struct catches a setting changed by accident, and the single recorded call
// shows that a setting absent from the lines is not reported.
TEST(SettingsFileTest, AFileOfOneLineChangesOnlyThatValue) {
    RecordingTarget target;
    const CalcSettings settings = Read({"Decimals= 7"}, &target);
    CalcSettings expected;
    expected.Decimals = 7;
    EXPECT_EQ(settings, expected);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"decimals 7"}));
}

TEST(SettingsFileTest, ReadsValuesByTheirRules) {
    struct Case {
        std::string line;
        std::int16_t CalcSettings::*field;
        std::int16_t expected;
    };
    // Clamping has to come before narrowing to 16 bits: 99999 cut to 16 bits would be -31073 and
    // end at 50 instead of 255. In the same way 1e9 gives 2 because the exponent is read; stopping
    // at the "e" would give 1.
    const Case cases[] = {
        {"Decimals=2.5", &CalcSettings::Decimals, 2},  // halves go to the even neighbour
        {"Decimals=3.5", &CalcSettings::Decimals, 4},
        {"Decimals= 12abc", &CalcSettings::Decimals, 12},
        {"Decimals=abc", &CalcSettings::Decimals, 0},  // not a number reads as 0
        {"AlwaysOnTop=2", &CalcSettings::AlwaysOnTop, 2},
        {"ConfirmQuit=", &CalcSettings::ConfirmQuit, 0},
        {"Transparency= 120", &CalcSettings::Transparency, 120},
        // Out of range: clamped into what the controls accept.
        {"Decimals=40", &CalcSettings::Decimals, 15},
        {"Decimals=-3", &CalcSettings::Decimals, 0},
        {"Transparency=10", &CalcSettings::Transparency, 50},
        {"Transparency=99999", &CalcSettings::Transparency, 255},
        {"HideWindows=7", &CalcSettings::HideWindows, 2},
        {"QuitOnHide=-1", &CalcSettings::QuitOnHide, 0},
        {"FillDecimals=1e9", &CalcSettings::FillDecimals, 2},
    };
    for (const Case& c : cases) {
        // All rows fail on the same source line, so the trace names the row.
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Read({c.line}).*c.field, c.expected);
    }
}

// The blank in "Radians= False" belongs to the value, so the word no longer matches and the result
// is true, as it is for an empty value.
TEST(SettingsFileTest, RadiansIsFalseOnlyForTheExactWords) {
    const std::pair<std::string, bool> cases[] = {
        {"Radians=False", false}, {"Radians=Faux", false}, {"Radians=false", true},
        {"Radians=0", true},      {"Radians=", true},      {"Radians=True", true},
        {"Radians= False", true},
    };
    for (const auto& [line, radians] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(Read({line}).Radians, radians);
    }
}

// Keys must match exactly: another letter case or a blank before the equals sign makes a key
// unknown, and an unknown key leaves every default in place.
TEST(SettingsFileTest, IgnoresUnknownKeysOtherCaseBlanksAndBrokenLines) {
    const CalcSettings settings = Read({
        "decimals=3",
        "Decimals =3",
        "=5",
        "no equals sign here",
        "",
        "Unknown=1",
    });
    EXPECT_EQ(settings, CalcSettings{});
}

// Decimals comes twice: both values are reported as they are met, 4 and then 9, and the last one
// stays in the settings.
TEST(SettingsFileTest, AppliesLinesInFileOrderTheLaterWinning) {
    RecordingTarget target;
    const CalcSettings settings =
        Read({"WindowPositionX= 30", "Decimals= 4", "WindowPositionY=-8", "Decimals= 9",
              "AlwaysOnTop= 1", "Transparency= 180", "Radians=False", "ShowFunctionWindow= 1"},
             &target);
    EXPECT_EQ(settings.Decimals, 9);
    EXPECT_EQ(target.calls,
              (std::vector<std::string>{"x 30.000000", "decimals 4", "y -8.000000", "decimals 9",
                                        "ontop 1", "alpha 180", "deg", "functions 1"}));
}

// The second equals sign and the trailing blank belong to the path, so the line is split at its
// first equals sign and not trimmed. SkinFile is the last line written, hence back().
TEST(SettingsFileTest, SkinPathIsKeptCharacterForCharacter) {
    const std::string line = "SkinFile=/home/ana/Ostrel/skins/Blue Glass=2.osk ";
    const CalcSettings settings = Read({line});
    EXPECT_EQ(settings.SkinFile, "/home/ana/Ostrel/skins/Blue Glass=2.osk ");
    EXPECT_EQ(FormatSettingsLines(settings, 0, 0).back(), line);
}

TEST(SettingsFileTest, ASkinPathWithAControlCharacterIsIgnored) {
    // Only a hand-edited file brings one in; it could never be written back.
    for (const std::string& value :
         {std::string("/skins/a\tb.osk"), std::string("\x1b[2J"), std::string("x\x7f.osk")}) {
        // The good path comes first, so a refused one must leave it standing rather than empty it
        // or return to the default.
        EXPECT_EQ(Read({"SkinFile=/skins/amber.osk", "SkinFile=" + value}).SkinFile,
                  "/skins/amber.osk")
            << value;
    }
}

// Each field gets a value other than its default; one lost in writing or reading would fall back
// to the default and fail the comparison.
TEST(SettingsFileTest, WritingThenReadingGivesEveryValueBack) {
    CalcSettings changed;
    changed.AlwaysOnTop = 2;
    changed.ShowFunctionWindow = 1;
    changed.HideWindows = 1;
    changed.Transparency = 77;
    changed.Decimals = 0;
    changed.Radians = false;
    changed.FillDecimals = 0;
    changed.KeepFullPrecision = 2;
    changed.UpdateStackOnDecimal = 0;
    changed.EngineeringFormat = 0;
    changed.QuitOnHide = 1;
    changed.ConfirmQuit = 0;
    changed.SkinFile = "/opt/Ostrel/skins/aqua.osk";
    RecordingTarget target;
    const CalcSettings read = Read(FormatSettingsLines(changed, -120.5, 2000), &target);
    EXPECT_EQ(read, changed);
    // The window place is checked through the calls because CalcSettings does not hold it. Its two
    // lines are written first, so they are also the first two calls.
    EXPECT_EQ(target.calls.front(), "x -120.500000");
    EXPECT_EQ(target.calls[1], "y 2000.000000");
}

}  // namespace
}  // namespace ostrel::desktop
