#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_settings.h"

namespace ostrel::desktop {

// Check values: 0 off, 1 on, 2 the grey third state that only a hand-edited file brings in.
using CheckValue = std::int16_t;

// The preferences the program keeps itself; the engine keeps the others in its own record.
struct ProgramSettings {
    CheckValue AlwaysOnTop = 0;
    CheckValue ShowFunctionWindow = 0;
    CheckValue HideWindows = 0;
    std::int16_t Transparency = 255;
    CheckValue QuitOnHide = 0;
    CheckValue ConfirmQuit = 1;
    std::string SkinFile = "default";

    friend bool operator==(const ProgramSettings&, const ProgramSettings&) = default;
};

// The calculator's preferences, stored in "ostrel.ini": the program's and the engine's.
struct CalcSettings : ProgramSettings, engine::EngineSettings {
    friend bool operator==(const CalcSettings&, const CalcSettings&) = default;
};

// Run-time window state, never stored.
struct WindowFlags {
    bool OnTop = true;
    bool FunctionsWindowOpen = false;
    bool LargeStackWindowOpen = false;
};

inline constexpr std::int16_t kMinTransparency = 50;
inline constexpr std::int16_t kMaxTransparency = 255;
inline constexpr std::int16_t kMaxDecimals = 15;

// What reading a line asks of the windows; each line is applied at once, in file order.
class SettingsReadTarget {
  public:
    virtual ~SettingsReadTarget() = default;
    virtual void MoveWindowX(double x) = 0;
    virtual void MoveWindowY(double y) = 0;
    virtual void AlwaysOnTopRead(CheckValue value) = 0;
    virtual void ShowFunctionWindowRead(CheckValue value) = 0;
    virtual void TransparencyRead(std::int16_t alpha) = 0;
    virtual void DecimalsRead(std::int16_t decimals) = 0;
    virtual void RadiansRead(bool radians) = 0;
};

// Applies one key=value line to the settings. Unknown keys are ignored. Values the controls
// could never produce are clamped into their ranges: check values into 0..2, Transparency
// into 50..255, Decimals into 0..15. A SkinFile holding a control character is ignored.
void ApplySettingsLine(std::string_view key, std::string_view value, CalcSettings& settings,
                       SettingsReadTarget& target);

// Applies every line of a settings file's text lines, in order; empty and unsplittable lines are
// skipped.
void ApplySettingsLines(const std::vector<std::string>& lines, CalcSettings& settings,
                        SettingsReadTarget& target);

// The number text of the file: a leading blank for zero and positive values, "-" for negative
// ones; a fraction is written with ".".
std::string FormatSettingsNumber(double value);

// The fifteen lines of the file, in their fixed order, without line ends.
std::vector<std::string> FormatSettingsLines(const CalcSettings& settings, double windowX,
                                             double windowY);

}  // namespace ostrel::desktop
