// Reads random bytes as "ostrel.ini": every value must land inside its range, and writing the
// settings and reading them again must give the same values and window place.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_file.h"
#include "files/calc_settings.h"
#include "fuzz_check.h"

namespace {

using namespace ostrel;
using namespace ostrel::desktop;

// A check value has three states, 0 to 2.
bool IsCheckValue(CheckValue value) {
    return value >= 0 && value <= 2;
}

// Keeps what reading hands the windows and checks it on the way.
class Target : public SettingsReadTarget {
  public:
    void MoveWindowX(double value) override {
        // A NaN would also break the round trip at the end, because it is unequal even to itself.
        FuzzCheck(std::isfinite(value), "window places are finite");
        x = value;
    }
    void MoveWindowY(double value) override {
        FuzzCheck(std::isfinite(value), "window places are finite");
        y = value;
    }
    void AlwaysOnTopRead(CheckValue value) override {
        FuzzCheck(IsCheckValue(value), "AlwaysOnTop is a check value");
    }
    void ShowFunctionWindowRead(CheckValue value) override {
        FuzzCheck(IsCheckValue(value), "ShowFunctionWindow is a check value");
    }
    void TransparencyRead(std::int16_t alpha) override {
        FuzzCheck(alpha >= kMinTransparency && alpha <= kMaxTransparency,
                  "Transparency within 50..255");
    }
    void DecimalsRead(std::int16_t decimals) override {
        FuzzCheck(decimals >= 0 && decimals <= kMaxDecimals, "Decimals within 0..15");
    }
    void RadiansRead(bool) override {}

    // Stay 0 when the input names no window place; 0 is then written and has to come back as 0.
    double x = 0;
    double y = 0;
};

// Covers the stored settings, including those the target is never told about, such as HideWindows
// and ConfirmQuit.
void CheckRanges(const CalcSettings& s) {
    for (const CheckValue value :
         {s.AlwaysOnTop, s.ShowFunctionWindow, s.HideWindows, s.FillDecimals, s.KeepFullPrecision,
          s.UpdateStackOnDecimal, s.EngineeringFormat, s.QuitOnHide, s.ConfirmQuit}) {
        FuzzCheck(IsCheckValue(value), "check values within 0..2");
    }
    FuzzCheck(s.Transparency >= kMinTransparency && s.Transparency <= kMaxTransparency,
              "Transparency within 50..255");
    FuzzCheck(s.Decimals >= 0 && s.Decimals <= kMaxDecimals, "Decimals within 0..15");
    FuzzCheck(!HasControlCharacter(s.SkinFile), "SkinFile holds no control character");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A view of the fuzzer's bytes without a copy. The size bounds it, so zero bytes are ordinary
    // content and no terminator is needed.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CalcSettings read;
    Target target;
    ApplySettingsLines(SplitTextLines(text), read, target);
    CheckRanges(read);

    // Write as the program does (CR LF after each line), then read that file's text again.
    const std::vector<std::string> written = FormatSettingsLines(read, target.x, target.y);
    FuzzCheck(written.size() == 15, "the writer writes fifteen lines");
    std::string file;
    for (const std::string& line : written) {
        // Checked before joining, since a line break inside a value would split one setting into
        // two lines.
        FuzzCheck(!HasControlCharacter(line), "no written line holds a control character");
        file += line + "\r\n";
    }
    const std::vector<std::string> lines = SplitTextLines(file);
    // Also shows that the CR LF after the last line does not add an empty sixteenth line.
    FuzzCheck(lines == written, "the written file splits into the written lines");

    // Fresh objects, so nothing from the first reading can hide a value that the second one
    // misses.
    CalcSettings again;
    Target againTarget;
    ApplySettingsLines(lines, again, againTarget);
    FuzzCheck(again == read, "writing then reading keeps every setting");
    // The doubles are compared exactly, so the written text must carry enough digits to give the
    // same number back.
    FuzzCheck(againTarget.x == target.x && againTarget.y == target.y,
              "writing then reading keeps the window place");
    return 0;
}
