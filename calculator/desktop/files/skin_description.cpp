/*
 * Reads and writes a skin's colours and positions as key=value lines, and turns the bitmap name
 * among them into a path under the skins folder. VisitSkinFields is the single list of keys and
 * fields: reading searches it and writing walks it, so a key added there works both ways. Reading
 * changes the skin in place, so a field whose key is absent keeps its value. The bitmap name is
 * not in that list: it comes back in the result and is passed in separately for writing.
 */
#include "files/skin_description.h"

#include <algorithm>
#include <utility>

#include "common/key_value_file.h"
#include "common/leading_number.h"

namespace ostrel::desktop {
namespace {

// Every colour and position key with its field, in the order the shipped descriptions use.
template <typename Skin, typename Visit>
void VisitSkinFields(Skin& skin, Visit visit) {
    visit("stack_text_color_R", skin.StackTextColor.R);
    visit("stack_text_color_G", skin.StackTextColor.G);
    visit("stack_text_color_B", skin.StackTextColor.B);
    visit("entry_zone_text_color_R", skin.EntryZoneTextColor.R);
    visit("entry_zone_text_color_G", skin.EntryZoneTextColor.G);
    visit("entry_zone_text_color_B", skin.EntryZoneTextColor.B);
    // Keys and fields differ in name here and for the commands zone below. The key text is what
    // description files contain, so it must not follow a renamed field.
    visit("rad_deg_text_color_R", skin.AngleTextColor.R);
    visit("rad_deg_text_color_G", skin.AngleTextColor.G);
    visit("rad_deg_text_color_B", skin.AngleTextColor.B);
    visit("decimal_text_color_R", skin.DecimalTextColor.R);
    visit("decimal_text_color_G", skin.DecimalTextColor.G);
    visit("decimal_text_color_B", skin.DecimalTextColor.B);
    visit("stack_x", skin.Stack.X);
    visit("stack_y", skin.Stack.Y);
    visit("entry_zone_x", skin.EntryZone.X);
    visit("entry_zone_y", skin.EntryZone.Y);
    visit("quit_zone_x", skin.QuitZone.X);
    visit("quit_zone_y", skin.QuitZone.Y);
    visit("rad_deg_zone_x", skin.AngleZone.X);
    visit("rad_deg_zone_y", skin.AngleZone.Y);
    visit("decimal_zone_x", skin.DecimalZone.X);
    visit("decimal_zone_y", skin.DecimalZone.Y);
    visit("ontop_zone_x", skin.OnTopZone.X);
    visit("ontop_zone_y", skin.OnTopZone.Y);
    visit("large_stack_zone_x", skin.LargeStackZone.X);
    visit("large_stack_zone_y", skin.LargeStackZone.Y);
    visit("commands_zone_x", skin.FunctionsZone.X);
    visit("commands_zone_y", skin.FunctionsZone.Y);
}

// The visitor cannot stop the walk, so every key is compared until one matches, and the first
// match is kept. The pointer leads into the given skin and is valid only as long as that is.
std::int16_t* FieldOfKey(std::string_view key, SkinDescription& skin) {
    std::int16_t* found = nullptr;
    VisitSkinFields(skin, [&](std::string_view name, std::int16_t& field) {
        if (found == nullptr && name == key) {
            found = &field;
        }
    });
    return found;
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
    // Joining an absolute path with "/" would replace the skins folder instead of extending it. An
    // empty name would give the folder itself.
    if (bitmapFile.empty() || name.has_root_path() || name.has_root_name()) {
        return std::nullopt;
    }
    for (const auto& part : name) {
        // Only a whole ".." part is refused: "a..b.bmp" passes, while "x/../y.bmp" does not,
        // though it would stay inside the folder.
        if (part == "..") {
            return std::nullopt;
        }
    }
    // A file name written on Windows may use "\"; inside the skins folder it means a subfolder.
    if (bitmapFile.find('\\') != std::string_view::npos) {
        std::string forward(bitmapFile);
        std::replace(forward.begin(), forward.end(), '\\', '/');
        // The new text must go through the checks again: where "\" is no separator, "..\a.bmp" is
        // a single part and passes the loop, but "../a.bmp" is refused. The recursion ends there,
        // as no "\" is left.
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
            // Set even when the name is refused, so that the flag tells of the line and an empty
            // path tells of the refusal. If several lines name a bitmap, the last one decides,
            // even when its name is refused.
            result.NamesBitmap = true;
            result.BitmapPath = ResolveSkinBitmapPath(skinsFolder, split->value);
        } else {
            // The result is dropped on purpose, so unknown keys are passed over.
            ApplySkinValue(split->key, split->value, skin);
        }
    }
    return result;
}

// Gives 255 for 300 and 0 for -5. The skin keeps its components as they were read, so the range
// holds only for values that went through here. The explicit int is needed because the argument
// and the limits differ in type.
int ClampColorComponent(std::int16_t component) {
    return std::clamp<int>(component, 0, 255);
}

std::vector<std::string> FormatSkinDescriptionLines(const SkinDescription& skin,
                                                    std::string_view bitmapFile) {
    std::vector<std::string> lines;
    // The name is written as given, without being resolved or checked. The values follow in the
    // order of the key list, so that order is also the file's.
    lines.push_back("bitmap_file=" + std::string(bitmapFile));
    VisitSkinFields(skin, [&](std::string_view name, std::int16_t value) {
        lines.push_back(std::string(name) + "=" + std::to_string(value));
    });
    return lines;
}

}  // namespace ostrel::desktop
