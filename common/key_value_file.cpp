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

std::optional<std::vector<KeyValue>> ReadKeyValueFile(const std::filesystem::path& path) {
    auto lines = ReadTextLines(path);
    if (!lines) {
        return std::nullopt;
    }
    std::vector<KeyValue> pairs;
    for (const std::string& line : *lines) {
        if (auto pair = SplitKeyValue(line)) {
            pairs.push_back(std::move(*pair));
        }
    }
    return pairs;
}

}  // namespace ostrel
