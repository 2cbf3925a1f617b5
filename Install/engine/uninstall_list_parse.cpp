#include "engine/uninstall_list_parse.h"

#include <algorithm>
#include <array>

#include "common/text_file.h"

namespace ostrel {

bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && !HasControlCharacter(name);
}

bool IsNormalAbsolutePath(std::string_view path) {
    if (path.empty() || path.front() != '/') {
        return false;
    }
    if (path == "/") {
        return true;
    }
    std::size_t start = 1;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (!IsPlainName(path.substr(start, end - start))) {
            return false;  // also an empty part: "//" or a trailing "/"
        }
        start = end + 1;
    }
    return true;
}

UninstallListParse ParseUninstallList(std::string_view bytes) {
    if (bytes.size() > kUninstallListMaxBytes) {
        return {std::nullopt, "it is larger than 64 KiB"};
    }
    std::array<std::string, 5> lines;
    std::size_t count = 0;
    std::size_t at = 0;
    while (at < bytes.size() && count < lines.size()) {
        const std::size_t end = std::min(bytes.find_first_of("\r\n", at), bytes.size());
        lines[count++] = std::string(bytes.substr(at, end - at));
        at = end;
        if (at < bytes.size()) {
            at += bytes.compare(at, 2, "\r\n") == 0 ? 2 : 1;
        }
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (HasControlCharacter(lines[i])) {
            return {std::nullopt, "line " + std::to_string(i + 1) + " holds a control character"};
        }
    }
    if (!IsPlainName(lines[0])) {
        return {std::nullopt, "line 1 is not a plain name"};
    }
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (!lines[i].empty() && !IsNormalAbsolutePath(lines[i])) {
            return {std::nullopt, "line " + std::to_string(i + 1) + " is not a normal full path"};
        }
    }
    return {UninstallList{lines[0], lines[1], lines[2], lines[3], lines[4]}, ""};
}

}  // namespace ostrel
