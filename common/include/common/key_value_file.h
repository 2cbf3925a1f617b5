#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

struct KeyValue {
    std::string key;    // text before the first "=", compared exactly by readers
    std::string value;  // everything after it, blanks included
};

// Splits a line at its first "="; a line without one has no key and value.
std::optional<KeyValue> SplitKeyValue(std::string_view line);

// The key=value lines in order; empty lines and lines without "=" are skipped.
std::vector<KeyValue> ParseKeyValueLines(const std::vector<std::string>& lines);

// The key=value lines of the first maxBytes bytes of a regular file (see ReadTextLines).
// Returns nothing when there is no such file or it cannot be read.
std::optional<std::vector<KeyValue>> ReadKeyValueFile(const std::filesystem::path& path,
                                                      std::size_t maxBytes);

}  // namespace ostrel
