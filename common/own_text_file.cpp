#include "common/own_text_file.h"

#include <sys/stat.h>

#include <optional>
#include <string_view>

#include "common/text_file.h"

namespace ostrel {

OwnTextFile ReadOwnTextFile(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return {};
    }
    if (!S_ISREG(info.st_mode)) {
        return {OwnFileState::NotAFile, {}};
    }
    // One byte past the bound tells a file cut at the bound from one that ends there.
    const std::optional<std::string> bytes = ReadFileBytes(path, kSmallTextFileBound + 1);
    if (!bytes || bytes->size() > kSmallTextFileBound || bytes->find('\0') != std::string::npos) {
        return {OwnFileState::Foreign, {}};
    }
    std::string_view text = *bytes;
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    return {OwnFileState::Read, SplitTextLines(text)};
}

}  // namespace ostrel
