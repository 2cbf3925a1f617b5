/*
 * Converts the uninstall list between its text and an UninstallList, and defines which names and
 * paths may stand in it. The first five lines are the product name and four folders, told apart by
 * position alone; each later line names one created item relative to one of those folders.
 * Formatting does not check its values, whereas parsing refuses the whole list at the first bad
 * line and says which it was. Items are parsed after the folders, because an item is accepted only
 * if its root folder is set.
 */
#include "engine/uninstall_list_parse.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "common/text_file.h"

namespace ostrel {

// Exactly one path component: "." and ".." are excluded because they would lead to the folder
// itself or out of it.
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
    // The <= lets a trailing slash be seen: for "/a/" the second round starts at 3, the size,
    // finds an empty part and refuses. For "/a" the next start is 3, past the size 2, and the loop
    // ends.
    while (start <= path.size()) {
        // Without a further slash find gives npos, which min cuts down to the end of the path.
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (!IsPlainName(path.substr(start, end - start))) {
            return false;  // also an empty part: "//" or a trailing "/"
        }
        start = end + 1;
    }
    return true;
}

bool IsNormalRelativePath(std::string_view path) {
    if (path == ".") {
        return true;
    }
    // Checked as if it hung below the root. The test for an empty path is needed because "/" alone
    // would pass.
    return !path.empty() && path.front() != '/' && IsNormalAbsolutePath("/" + std::string(path));
}

namespace {

// Used for both writing and reading, so the two cannot drift apart. Each CreatedRoot needs an
// entry: FormatCreatedItem uses the search result without testing for a miss.
constexpr std::array<std::pair<CreatedRoot, std::string_view>, 4> kRootWords = {{
    {CreatedRoot::Install, "install"},
    {CreatedRoot::Desktop, "desktop"},
    {CreatedRoot::ProgramGroup, "group"},
    {CreatedRoot::Startup, "startup"},
}};

std::optional<CreatedItem> ParseCreatedItem(std::string_view line) {
    const std::size_t kindEnd = line.find(' ');
    if (kindEnd == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view kind = line.substr(0, kindEnd);
    // Only the first two spaces separate fields; the rest of the line is the path, spaces
    // included. "file install skins/my skin.osk" gives "file", "install" and "skins/my skin.osk".
    const std::size_t rootEnd = line.find(' ', kindEnd + 1);
    if ((kind != "file" && kind != "folder") || rootEnd == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view rootWord = line.substr(kindEnd + 1, rootEnd - kindEnd - 1);
    const auto root = std::find_if(kRootWords.begin(), kRootWords.end(),
                                   [&](const auto& entry) { return entry.second == rootWord; });
    const std::string_view relative = line.substr(rootEnd + 1);
    if (root == kRootWords.end() || !IsNormalRelativePath(relative) ||
        (kind == "file" && relative == ".")) {
        return std::nullopt;
    }
    // Install writes only the entries themselves into the desktop, menu group and autostart
    // folders, and makes no folder there but the group (and, in older versions, the autostart
    // folder) itself: nothing else in those folders is ever the installation's.
    if (root->first != CreatedRoot::Install &&
        (kind == "folder" ? relative != "." || root->first == CreatedRoot::Desktop
                          : !IsPlainName(relative))) {
        return std::nullopt;
    }
    return CreatedItem{kind == "folder", root->first, std::string(relative)};
}

}  // namespace

// The result refers into the list and is valid as long as the list is. An empty string means that
// this folder is not recorded.
const std::string& RootFolder(const UninstallList& list, CreatedRoot root) {
    switch (root) {
        case CreatedRoot::Desktop:
            return list.DesktopFolder;
        case CreatedRoot::ProgramGroup:
            return list.ProgramGroupFolder;
        case CreatedRoot::Startup:
            return list.StartupFolder;
        case CreatedRoot::Install:
            break;
    }
    return list.InstallFolder;
}

std::string FormatCreatedItem(const CreatedItem& item) {
    const auto root = std::find_if(kRootWords.begin(), kRootWords.end(),
                                   [&](const auto& entry) { return entry.first == item.Root; });
    return std::string(item.IsFolder ? "folder " : "file ") + std::string(root->second) + " " +
           item.RelativePath;
}

std::string FormatUninstallList(const UninstallList& list) {
    // The text is UTF-8, the encoding of file names here.
    std::string text;
    // This order is the format: ParseUninstallList assigns the lines by position, so both have to
    // change together. An empty folder still takes up its line.
    for (const std::string* line : {&list.ProductName, &list.InstallFolder, &list.DesktopFolder,
                                    &list.ProgramGroupFolder, &list.StartupFolder}) {
        text += *line + "\r\n";
    }
    for (const CreatedItem& item : list.Created) {
        text += FormatCreatedItem(item) + "\r\n";
    }
    return text;
}

UninstallListParse ParseUninstallList(std::string_view bytes) {
    if (bytes.size() > kUninstallListMaxBytes) {
        return {std::nullopt, "it is larger than 64 KiB"};
    }
    std::vector<std::string> lines = SplitTextLines(bytes);
    // Done for all lines before any is interpreted, and reported with line numbers counted from 1.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (HasControlCharacter(lines[i])) {
            return {std::nullopt, "line " + std::to_string(i + 1) + " holds a control character"};
        }
    }
    if (lines.size() < 5) {
        lines.resize(5);
    }
    if (!IsPlainName(lines[0])) {
        return {std::nullopt, "line 1 is not a plain name"};
    }
    for (std::size_t i = 1; i < 5; ++i) {
        if (!lines[i].empty() && !IsNormalAbsolutePath(lines[i])) {
            return {std::nullopt, "line " + std::to_string(i + 1) + " is not a normal full path"};
        }
    }
    UninstallList list{lines[0], lines[1], lines[2], lines[3], lines[4], {}};
    for (std::size_t i = 5; i < lines.size(); ++i) {
        if (lines[i].empty()) {
            continue;
        }
        const std::optional<CreatedItem> item = ParseCreatedItem(lines[i]);
        if (!item || RootFolder(list, item->Root).empty()) {
            return {std::nullopt, "line " + std::to_string(i + 1) + " is not an installed item"};
        }
        list.Created.push_back(*item);
    }
    return {std::move(list), ""};
}

}  // namespace ostrel
