/*
 * Turns "key=value" text into pairs, keeping the order of the lines. Reading gives a list of
 * lines, each is split on its own, and one without "=" drops out without failing the rest.
 */
#include "common/key_value_file.h"

#include "common/text_file.h"

namespace ostrel {

std::optional<KeyValue> SplitKeyValue(std::string_view line) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    return KeyValue{std::string(line.substr(0, equals)), std::string(line.substr(equals + 1))};
}

std::vector<KeyValue> ParseKeyValueLines(const std::vector<std::string>& lines) {
    std::vector<KeyValue> pairs;
    for (const std::string& line : lines) {
        if (auto pair = SplitKeyValue(line)) {
            // Repeated keys are all kept, so a reader decides which one counts.
            pairs.push_back(std::move(*pair));
        }
    }
    return pairs;
}

std::optional<std::vector<KeyValue>> ReadKeyValueFile(const std::filesystem::path& path,
                                                      std::size_t maxBytes) {
    const auto lines = ReadTextLines(path, maxBytes);
    if (!lines) {
        return std::nullopt;
    }
    // A readable file without pairs gives an empty list, unlike the nothing returned above.
    return ParseKeyValueLines(*lines);
}

}  // namespace ostrel
