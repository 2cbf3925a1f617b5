#pragma once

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

// The key=value lines of a file in file order; empty lines and lines without "=" are skipped.
// Returns nothing when the file cannot be opened.
std::optional<std::vector<KeyValue>> ReadKeyValueFile(const std::filesystem::path& path);

}  // namespace ostrel
