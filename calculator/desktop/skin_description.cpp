/*
 * Turns the key and value lines of a skin description into numbers in a SkinDescription and a
 * bitmap path. ApplySkinLines splits each line and sends the bitmap's name to
 * ResolveSkinBitmapPath, which refuses rooted names and names with a ".." part, and other keys to
 * ApplySkinValue, which writes the field FieldOfKey finds. Lines that do not split and unknown
 * keys are passed over, so the values set before stay.
 */
#include "skin_description.h"

#include <algorithm>
#include <utility>

#include "common/key_value_file.h"
#include "common/leading_number.h"

namespace ostrel::desktop {
namespace {

// The table is built on each call because it holds pointers into the skin passed in; a result is
// good only as long as that skin lives. Names must match exactly, case included, and an unknown
// one gives null.
std::int16_t* FieldOfKey(std::string_view key, SkinDescription& skin) {
    const std::pair<std::string_view, std::int16_t*> fields[] = {
        {"stack_text_color_R", &skin.StackTextColor.R},
        {"stack_text_color_G", &skin.StackTextColor.G},
        {"stack_text_color_B", &skin.StackTextColor.B},
        {"entry_zone_text_color_R", &skin.EntryZoneTextColor.R},
        {"entry_zone_text_color_G", &skin.EntryZoneTextColor.G},
        {"entry_zone_text_color_B", &skin.EntryZoneTextColor.B},
        {"rad_deg_text_color_R", &skin.RadDegTextColor.R},
        {"rad_deg_text_color_G", &skin.RadDegTextColor.G},
        {"rad_deg_text_color_B", &skin.RadDegTextColor.B},
        {"decimal_text_color_R", &skin.DecimalTextColor.R},
        {"decimal_text_color_G", &skin.DecimalTextColor.G},
        {"decimal_text_color_B", &skin.DecimalTextColor.B},
        {"stack_x", &skin.Stack.X},
        {"stack_y", &skin.Stack.Y},
        {"entry_zone_x", &skin.EntryZone.X},
        {"entry_zone_y", &skin.EntryZone.Y},
        {"quit_zone_x", &skin.QuitZone.X},
        {"quit_zone_y", &skin.QuitZone.Y},
        {"rad_deg_zone_x", &skin.RadDegZone.X},
        {"rad_deg_zone_y", &skin.RadDegZone.Y},
        {"decimal_zone_x", &skin.DecimalZone.X},
        {"decimal_zone_y", &skin.DecimalZone.Y},
        {"ontop_zone_x", &skin.OnTopZone.X},
        {"ontop_zone_y", &skin.OnTopZone.Y},
        {"large_stack_zone_x", &skin.LargeStackZone.X},
        {"large_stack_zone_y", &skin.LargeStackZone.Y},
        {"commands_zone_x", &skin.CommandsZone.X},
        {"commands_zone_y", &skin.CommandsZone.Y},
    };
    for (const auto& [name, field] : fields) {
        if (name == key) {
            return field;
        }
    }
    return nullptr;
}

}  // namespace

bool ApplySkinValue(std::string_view key, std::string_view value, SkinDescription& skin) {
    std::int16_t* field = FieldOfKey(key, skin);
    if (field == nullptr) {
        return false;
    }
    *field = ReadLeadingInt16(value);
    return true;
}

std::optional<std::filesystem::path> ResolveSkinBitmapPath(const std::filesystem::path& skinsFolder,
                                                           std::string_view bitmapFile) {
    const std::filesystem::path name{std::string(bitmapFile)};
    if (bitmapFile.empty() || name.has_root_path() || name.has_root_name()) {
        return std::nullopt;
    }
    for (const auto& part : name) {
        if (part == "..") {
            return std::nullopt;
        }
    }
    // A file name written on Windows may use "\"; inside the skins folder it means a subfolder.
    if (bitmapFile.find('\\') != std::string_view::npos) {
        // The checks above must run again on the new form: where "\" is not a separator,
        // "..\a.bmp" is one part and passes them, while "../a.bmp" is refused. With no "\" left
        // the second call goes no deeper.
        std::string forward(bitmapFile);
        std::replace(forward.begin(), forward.end(), '\\', '/');
        return ResolveSkinBitmapPath(skinsFolder, forward);
    }
    return skinsFolder / name;
}

SkinReadResult ApplySkinLines(const std::vector<std::string>& lines,
                              const std::filesystem::path& skinsFolder, SkinDescription& skin) {
    SkinReadResult result;
    result.FileFound = true;
    for (const std::string& line : lines) {
        if (line.empty()) {
            continue;
        }
        const auto split = SplitKeyValue(line);
        if (!split) {
            continue;
        }
        if (split->key == "bitmap_file") {
            // Set even when the name is refused, so the caller can tell a refused name (no path)
            // from a description that names none. With two such lines the last one counts.
            result.NamesBitmap = true;
            result.BitmapPath = ResolveSkinBitmapPath(skinsFolder, split->value);
        } else {
            ApplySkinValue(split->key, split->value, skin);
        }
    }
    return result;
}

// Descriptions may hold numbers a colour cannot: 300 becomes 255 and -5 becomes 0.
int ClampColorComponent(std::int16_t component) {
    return std::clamp<int>(component, 0, 255);
}

}  // namespace ostrel::desktop
