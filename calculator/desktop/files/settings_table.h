#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/engine_settings.h"
#include "files/calc_settings.h"

namespace ostrel::desktop {

// The nine check box settings, in the order the settings file lists them.
enum class CheckSetting {
    AlwaysOnTop,
    ShowFunctionWindow,
    HideWindows,
    FillDecimals,
    KeepFullPrecision,
    UpdateStackOnDecimal,
    EngineeringFormat,
    QuitOnHide,
    ConfirmQuit,
};

// One check box setting: its key in the settings file, its box in the Functions and Settings
// window, and the one record that holds it while the calculator runs, the program's or the
// engine's (exactly one of the two fields is set).
struct CheckSettingRow {
    CheckSetting Setting;
    std::string_view Key;
    std::string_view BoxName;
    std::string_view Caption;
    CheckValue ProgramSettings::*ProgramField;
    CheckValue engine::EngineSettings::*EngineField;
};

inline constexpr std::array<CheckSettingRow, 9> kCheckSettings{{
    {CheckSetting::AlwaysOnTop, "AlwaysOnTop", "chkOnTop", "Always on top",
     &ProgramSettings::AlwaysOnTop, nullptr},
    {CheckSetting::ShowFunctionWindow, "ShowFunctionWindow", "chkShowFunctions",
     "Show functions window", &ProgramSettings::ShowFunctionWindow, nullptr},
    {CheckSetting::HideWindows, "HideWindows", "chkHide", "Start minimized",
     &ProgramSettings::HideWindows, nullptr},
    {CheckSetting::FillDecimals, "FillDecimals", "chkFillDec",
     "Fill with \"0\" to the desired decimal rank", nullptr, &engine::EngineSettings::FillDecimals},
    {CheckSetting::KeepFullPrecision, "KeepFullPrecision", "chkFullPrec",
     "Keep internally the full precision", nullptr, &engine::EngineSettings::KeepFullPrecision},
    {CheckSetting::UpdateStackOnDecimal, "UpdateStackOnDecimal", "chkDecUpdate",
     "Update stack when changing decimal rank", nullptr,
     &engine::EngineSettings::UpdateStackOnDecimal},
    {CheckSetting::EngineeringFormat, "EngineeringFormat", "chkEngFmt",
     "Show numbers in engineering format", nullptr, &engine::EngineSettings::EngineeringFormat},
    {CheckSetting::QuitOnHide, "QuitOnHide", "chkDirectExit",
     "Directly exit Ostrel when using the \"hide\" button", &ProgramSettings::QuitOnHide, nullptr},
    {CheckSetting::ConfirmQuit, "ConfirmQuit", "chkConfExit",
     "Ask for a confirmation before exiting Ostrel", &ProgramSettings::ConfirmQuit, nullptr},
}};

constexpr const CheckSettingRow& RowOf(CheckSetting setting) {
    return kCheckSettings[static_cast<std::size_t>(setting)];
}

// The rows are found by their setting's number.
static_assert([] {
    for (std::size_t i = 0; i < kCheckSettings.size(); ++i) {
        if (static_cast<std::size_t>(kCheckSettings[i].Setting) != i) {
            return false;
        }
    }
    return true;
}());

// The field holding the row's value: in `program` or in `engine`, which may be the two halves of
// one CalcSettings.
template <typename Program, typename Engine>
auto& CheckField(const CheckSettingRow& row, Program& program, Engine& engine) {
    return row.ProgramField != nullptr ? program.*row.ProgramField : engine.*row.EngineField;
}

}  // namespace ostrel::desktop
