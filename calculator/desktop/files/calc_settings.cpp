#include "files/calc_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/key_value_file.h"
#include "common/leading_number.h"
#include "common/text_file.h"

namespace ostrel::desktop {
namespace {

std::int16_t ReadClamped(std::string_view value, std::int16_t low, std::int16_t high) {
    return std::clamp(ReadLeadingInt16(value), low, high);
}

CheckValue ReadCheckValue(std::string_view value) {
    return ReadClamped(value, 0, 2);
}

}  // namespace

void ApplySettingsLine(std::string_view key, std::string_view value, CalcSettings& settings,
                       SettingsReadTarget& target) {
    if (key == "WindowPositionX") {
        target.MoveWindowX(ReadLeadingNumber(value));
    } else if (key == "WindowPositionY") {
        target.MoveWindowY(ReadLeadingNumber(value));
    } else if (key == "AlwaysOnTop") {
        settings.AlwaysOnTop = ReadCheckValue(value);
        target.AlwaysOnTopRead(settings.AlwaysOnTop);
    } else if (key == "ShowFunctionWindow") {
        settings.ShowFunctionWindow = ReadCheckValue(value);
        target.ShowFunctionWindowRead(settings.ShowFunctionWindow);
    } else if (key == "HideWindows") {
        settings.HideWindows = ReadCheckValue(value);
    } else if (key == "Transparency") {
        settings.Transparency = ReadClamped(value, kMinTransparency, kMaxTransparency);
        target.TransparencyRead(settings.Transparency);
    } else if (key == "Decimals") {
        settings.Decimals = ReadClamped(value, 0, kMaxDecimals);
        target.DecimalsRead(settings.Decimals);
    } else if (key == "Radians") {
        // The French word is what the file holds when it was written on a French system.
        settings.Radians = !(value == "False" || value == "Faux");
        target.RadiansRead(settings.Radians);
    } else if (key == "FillDecimals") {
        settings.FillDecimals = ReadCheckValue(value);
    } else if (key == "KeepFullPrecision") {
        settings.KeepFullPrecision = ReadCheckValue(value);
    } else if (key == "UpdateStackOnDecimal") {
        settings.UpdateStackOnDecimal = ReadCheckValue(value);
    } else if (key == "EngineeringFormat") {
        settings.EngineeringFormat = ReadCheckValue(value);
    } else if (key == "QuitOnHide") {
        settings.QuitOnHide = ReadCheckValue(value);
    } else if (key == "ConfirmQuit") {
        settings.ConfirmQuit = ReadCheckValue(value);
    } else if (key == "SkinFile") {
        // A tab or other control character could never be written back; the skin stays.
        if (!HasControlCharacter(value)) {
            settings.SkinFile = std::string(value);
        }
    }
}

void ApplySettingsLines(const std::vector<std::string>& lines, CalcSettings& settings,
                        SettingsReadTarget& target) {
    for (const std::string& line : lines) {
        if (line.empty()) {
            continue;
        }
        if (const auto split = SplitKeyValue(line); split && !split->key.empty()) {
            ApplySettingsLine(split->key, split->value, settings, target);
        }
    }
}

std::string FormatSettingsNumber(double value) {
    char buffer[64];
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(value));
    } else {
        // Shortest text that reads back to the same double, always with "." whatever the locale.
        std::snprintf(buffer, sizeof buffer, "%.17g", std::fabs(value));
        for (int precision = 1; precision <= 17; ++precision) {
            char shorter[64];
            std::snprintf(shorter, sizeof shorter, "%.*g", precision, std::fabs(value));
            if (ReadLeadingNumber(shorter) == std::fabs(value)) {
                std::snprintf(buffer, sizeof buffer, "%s", shorter);
                break;
            }
        }
    }
    return (std::signbit(value) && value != 0.0 ? "-" : " ") + std::string(buffer);
}

std::vector<std::string> FormatSettingsLines(const CalcSettings& settings, double windowX,
                                             double windowY) {
    auto number = [](double value) { return FormatSettingsNumber(value); };
    return {
        "WindowPositionX=" + number(windowX),
        "WindowPositionY=" + number(windowY),
        "AlwaysOnTop=" + number(settings.AlwaysOnTop),
        "ShowFunctionWindow=" + number(settings.ShowFunctionWindow),
        "HideWindows=" + number(settings.HideWindows),
        "Transparency=" + number(settings.Transparency),
        "Decimals=" + number(settings.Decimals),
        std::string("Radians=") + (settings.Radians ? "True" : "False"),
        "FillDecimals=" + number(settings.FillDecimals),
        "KeepFullPrecision=" + number(settings.KeepFullPrecision),
        "UpdateStackOnDecimal=" + number(settings.UpdateStackOnDecimal),
        "EngineeringFormat=" + number(settings.EngineeringFormat),
        "QuitOnHide=" + number(settings.QuitOnHide),
        "ConfirmQuit=" + number(settings.ConfirmQuit),
        "SkinFile=" + settings.SkinFile,
    };
}

}  // namespace ostrel::desktop
