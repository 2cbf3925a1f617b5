/*
 * Converts between the settings record and the key=value lines of its file. When reading, each
 * line is split, its key is looked up in the check box table and then among the other names, and
 * the value is stored; where a window has to follow, the target is told at once. Writing takes the
 * check box keys from the same table, so both directions agree on them. The window position never
 * enters the record: it goes straight to the target when read and comes in as arguments when
 * written.
 */
#include "files/calc_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

#include "common/key_value_file.h"
#include "common/leading_number.h"
#include "common/text_file.h"
#include "files/settings_table.h"

namespace ostrel::desktop {
namespace {

// Needs low <= high, as std::clamp does. For Transparency, 10 becomes 50 and 300 becomes 255.
std::int16_t ReadClamped(std::string_view value, std::int16_t low, std::int16_t high) {
    return std::clamp(ReadLeadingInt16(value), low, high);
}

CheckValue ReadCheckValue(std::string_view value) {
    return ReadClamped(value, 0, 2);
}

}  // namespace

void ApplySettingsLine(std::string_view key, std::string_view value, CalcSettings& settings,
                       SettingsReadTarget& target) {
    for (const CheckSettingRow& row : kCheckSettings) {
        if (key == row.Key) {
            // The settings are passed twice because CalcSettings derives from both records; the
            // row picks the half that holds its field. The result is a reference, so the
            // assignment below changes the settings themselves.
            CheckValue& field = CheckField(row, settings, settings);
            field = ReadCheckValue(value);
            if (row.Setting == CheckSetting::AlwaysOnTop) {
                target.AlwaysOnTopRead(field);
            } else if (row.Setting == CheckSetting::ShowFunctionWindow) {
                target.ShowFunctionWindowRead(field);
            }
            return;
        }
    }
    if (key == "WindowPositionX") {
        target.MoveWindowX(ReadLeadingNumber(value));
    } else if (key == "WindowPositionY") {
        target.MoveWindowY(ReadLeadingNumber(value));
    } else if (key == "Transparency") {
        settings.Transparency = ReadClamped(value, kMinTransparency, kMaxTransparency);
        target.TransparencyRead(settings.Transparency);
    } else if (key == "Decimals") {
        settings.Decimals = ReadClamped(value, 0, kMaxDecimals);
        target.DecimalsRead(settings.Decimals);
    } else if (key == "Radians") {
        // The French word is what the file holds when it was written on a French system.
        settings.Radians = !(value == "False" || value == "Faux");
        // Only the exact words False and Faux switch radians off; "false", "0" and an empty value
        // all count as radians.
        target.RadiansRead(settings.Radians);
    } else if (key == "SkinFile") {
        // A tab or other control character could never be written back; the skin stays.
        if (!HasControlCharacter(value)) {
            settings.SkinFile = std::string(value);
        }
    }
}

// When a key occurs twice, the later line wins, and the target hears of both. A line such as "=5"
// has an empty key and is skipped.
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
    // Whole numbers below 1e15 are written without a point or an exponent, so 12.0 gives " 12".
    // The limit also keeps the digits well within the buffer.
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(value));
    } else {
        // Shortest text that reads back to the same double, always with "." whatever the locale.
        std::snprintf(buffer, sizeof buffer, "%.17g", std::fabs(value));
        // Tries ever more digits until the text reads back unchanged: 0.25 fails with one digit
        // and passes with two. If no try passes, the 17-digit text already in the buffer stands.
        for (int precision = 1; precision <= 17; ++precision) {
            char shorter[64];
            std::snprintf(shorter, sizeof shorter, "%.*g", precision, std::fabs(value));
            if (ReadLeadingNumber(shorter) == std::fabs(value)) {
                std::snprintf(buffer, sizeof buffer, "%s", shorter);
                break;
            }
        }
    }
    // The digits come from the absolute value, so the sign is added here. Negative zero gets the
    // blank, like zero.
    return (std::signbit(value) && value != 0.0 ? "-" : " ") + std::string(buffer);
}

std::vector<std::string> FormatSettingsLines(const CalcSettings& settings, double windowX,
                                             double windowY) {
    auto number = [](double value) { return FormatSettingsNumber(value); };
    std::vector<std::string> lines{
        "WindowPositionX=" + number(windowX),
        "WindowPositionY=" + number(windowY),
    };
    auto addCheckValues = [&](std::span<const CheckSettingRow> rows) {
        for (const CheckSettingRow& row : rows) {
            lines.push_back(std::string(row.Key) + "=" +
                            number(CheckField(row, settings, settings)));
        }
    };
    // The launch page's three check values come before the transparency, the decimal places and
    // the angle unit; the others after them.
    addCheckValues(std::span(kCheckSettings).first(3));
    lines.push_back("Transparency=" + number(settings.Transparency));
    lines.push_back("Decimals=" + number(settings.Decimals));
    lines.push_back(std::string("Radians=") + (settings.Radians ? "True" : "False"));
    // The split at three relies on the table's order; moving or inserting rows there changes the
    // order of the file's lines.
    addCheckValues(std::span(kCheckSettings).subspan(3));
    lines.push_back("SkinFile=" + settings.SkinFile);
    return lines;
}

}  // namespace ostrel::desktop
