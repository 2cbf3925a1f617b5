/*
 * Answers questions about files and folders without changing anything on disk. The filesystem
 * queries take an error_code, so a failed query turns into a plain answer such as false, 0 or a
 * shorter list instead of an exception. ListPlainFiles filters names through MatchesWildcard and
 * PlainFileExists, and IsForeignNonEmptyFolder combines the temporary-name rule with the uninstall
 * list to tell the product's own folder from someone else's.
 */
#include "engine/file_operations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <functional>
#include <system_error>
#include <utility>

#include "engine/folder_writes.h"
#include "engine/install_context.h"
#include "engine/uninstall_list.h"

namespace fs = std::filesystem;

namespace ostrel {

bool PlainFileExists(const fs::path& path) {
    std::error_code error;
    const std::string name = path.filename().string();
    // is_regular_file follows links, so a link to a regular file counts as a plain file, while a
    // dangling link does not.
    return !name.empty() && name.front() != '.' && fs::is_regular_file(path, error);
}

bool AnythingExists(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

long FileDateNumber(const fs::path& path) {
    std::error_code error;
    const fs::file_time_type stamp = fs::last_write_time(path, error);
    if (error) {
        return 0;
    }
    const auto systemStamp = std::chrono::file_clock::to_sys(stamp);
    const std::time_t seconds = std::chrono::system_clock::to_time_t(systemStamp);
    std::tm local{};
    if (::localtime_r(&seconds, &local) == nullptr) {
        return 0;
    }
    // tm_year counts from 1900 and tm_mon from 0, so 5 March 2024 gives (124 + 1900) * 10000 + (2
    // + 1) * 100 + 5 = 20240305.
    return (local.tm_year + 1900L) * 10000L + (local.tm_mon + 1L) * 100L + local.tm_mday;
}

bool MatchesWildcard(const std::string& name, const std::string& pattern) {
    // Iterative glob with one backtracking point for the last "*".
    std::size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
    const auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    };
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string::npos) {
            // Lets the last "*" take one more character and tries the rest of the pattern again.
            // For "a.b.txt" against "*.txt", the first "." matches but "b" is not "t", so the star
            // grows to "a.b" and ".txt" then fits.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up; stars left over may stand for nothing, but any other character left in
    // the pattern means no match.
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

std::vector<std::string> ListPlainFiles(const fs::path& folder, const std::string& pattern) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (MatchesWildcard(name, pattern) && PlainFileExists(it->path())) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool IsForeignNonEmptyFolder(const fs::path& folder, const std::string& productName) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        return false;
    }
    // A run killed before its first list was in place leaves only the list's temporary name.
    bool empty = true;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        empty = empty && IsTemporaryNameFor(it->path().filename().string(), {kUninstallListName});
    }
    // An empty folder, or one with only leftover temporary names of the list, counts as free to
    // install into.
    if (empty) {
        return false;
    }
    const UninstallListParse earlier = ReadUninstallList(folder / kUninstallListName);
    // The folder is compared as text, so it must be spelled as the list holds it. An installation
    // moved or copied elsewhere therefore counts as foreign.
    return !earlier.List || earlier.List->ProductName != productName ||
           earlier.List->InstallFolder != folder.string();
}

}  // namespace ostrel
