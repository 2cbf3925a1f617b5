// Reads random bytes as a skin description: a bitmap it names must stay inside the skins
// folder, colours drawn must be 0..255, and a description written from the values read must
// read back to the same values and bitmap.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/key_value_file.h"
#include "common/text_file.h"
#include "files/skin_description.h"
#include "fuzz_check.h"

namespace {

using namespace ostrel;
using namespace ostrel::desktop;

const std::filesystem::path kSkins = "/opt/Ostrel/skins";

void CheckInsideSkinsFolder(const std::filesystem::path& bitmap) {
    const std::filesystem::path relative = bitmap.lexically_normal().lexically_relative(kSkins);
    FuzzCheck(!relative.empty() && !relative.is_absolute() && *relative.begin() != "..",
              "a bitmap lies inside the skins folder");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> lines =
        SplitTextLines(std::string_view(reinterpret_cast<const char*>(data), size));
    SkinDescription skin;
    const SkinReadResult result = ApplySkinLines(lines, kSkins, skin);

    std::optional<std::string> bitmapValue;
    for (const KeyValue& pair : ParseKeyValueLines(lines)) {
        if (pair.key == "bitmap_file") {
            bitmapValue = pair.value;
        }
    }
    FuzzCheck(result.NamesBitmap == bitmapValue.has_value(), "a bitmap line is reported");
    if (result.BitmapPath) {
        CheckInsideSkinsFolder(*result.BitmapPath);
    }
    for (const SkinColor& color : {skin.StackTextColor, skin.EntryZoneTextColor,
                                   skin.AngleTextColor, skin.DecimalTextColor}) {
        for (const std::int16_t component : {color.R, color.G, color.B}) {
            const int drawn = ClampColorComponent(component);
            FuzzCheck(drawn >= 0 && drawn <= 255, "drawn colour components within 0..255");
        }
    }

    // A value with a line break cannot be written as one line; the others must read back.
    const std::string name = bitmapValue.value_or("skin.bmp");
    if (HasControlCharacter(name)) {
        return 0;
    }
    SkinDescription again;
    const SkinReadResult reread =
        ApplySkinLines(FormatSkinDescriptionLines(skin, name), kSkins, again);
    FuzzCheck(again == skin, "writing then reading keeps every colour and place");
    FuzzCheck(reread.BitmapPath == ResolveSkinBitmapPath(kSkins, name),
              "writing then reading keeps the bitmap");
    return 0;
}
