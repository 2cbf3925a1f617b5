#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::desktop {

struct SkinColor {
    std::int16_t R = 0;
    std::int16_t G = 0;
    std::int16_t B = 0;

    friend bool operator==(const SkinColor&, const SkinColor&) = default;
};

struct ZonePlace {
    std::int16_t X = 0;
    std::int16_t Y = 0;

    friend bool operator==(const ZonePlace&, const ZonePlace&) = default;
};

// The values of the skin now shown: four text colours and the places of the eight zones, in
// pixels from the top-left corner of the bitmap.
struct SkinDescription {
    SkinColor StackTextColor;
    SkinColor EntryZoneTextColor;
    SkinColor AngleTextColor;
    SkinColor DecimalTextColor;
    ZonePlace Stack{17, 50};
    ZonePlace EntryZone{17, 152};
    ZonePlace QuitZone{236, 10};
    ZonePlace AngleZone{211, 40};
    ZonePlace DecimalZone{211, 62};
    ZonePlace OnTopZone{216, 10};
    ZonePlace LargeStackZone{216, 86};
    ZonePlace FunctionsZone{216, 113};

    friend bool operator==(const SkinDescription&, const SkinDescription&) = default;
};

// Stores the number of a colour or position key in its field. Returns false for any other key
// (including "bitmap_file", which names a file rather than a value).
bool ApplySkinValue(std::string_view key, std::string_view value, SkinDescription& skin);

// A "bitmap_file" value names a file inside the skins folder. Anything that would lead out of it
// (an absolute path, "..", an empty name) is refused, exactly as a missing bitmap would be.
std::optional<std::filesystem::path> ResolveSkinBitmapPath(const std::filesystem::path& skinsFolder,
                                                           std::string_view bitmapFile);

// What reading a description found besides the values it stored.
struct SkinReadResult {
    bool FileFound = false;
    bool NamesBitmap = false;  // a "bitmap_file" line was read
    // The bitmap that line leads to, when it stays inside the skins folder.
    std::optional<std::filesystem::path> BitmapPath;
};

// Reads the lines of a description into the skin; values not named keep what they were.
SkinReadResult ApplySkinLines(const std::vector<std::string>& lines,
                              const std::filesystem::path& skinsFolder, SkinDescription& skin);

// The lines of a description that names bitmapFile and sets every colour and position, in the
// form of the shipped descriptions (numbers without a leading blank).
std::vector<std::string> FormatSkinDescriptionLines(const SkinDescription& skin,
                                                    std::string_view bitmapFile);

// A component above 255 counts as 255; a negative one as 0.
int ClampColorComponent(std::int16_t component);

}  // namespace ostrel::desktop
