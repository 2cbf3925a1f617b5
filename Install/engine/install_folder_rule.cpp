/*
 * Decides whether a path is the filesystem root or would take in the home folder or a standard
 * user folder. StandardFolderRefusal brings the account's folders into resolved form, compares
 * them through IsSameOrAbove and returns the first reason it finds, or nullopt.
 */
#include "engine/install_folder_rule.h"

#include <filesystem>
#include <system_error>

#include "engine/uninstall_list_parse.h"

namespace fs = std::filesystem;

namespace ostrel {
namespace {

fs::path Resolved(const std::string& path) {
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(path, error);
    if (error) {
        // When the links cannot be resolved, the path is still tidied as text, so the comparison
        // can go on.
        resolved = fs::path(path).lexically_normal();
    }
    // "/a/b/" and "/a/b" name the same folder.
    if (resolved.has_relative_path() && resolved.filename().empty()) {
        resolved = resolved.parent_path();
    }
    return resolved;
}

}  // namespace

// Compares whole path elements, not characters: "/a/b" is above "/a/b/c" but not above "/a/bc",
// because "b" and "bc" differ.
bool IsSameOrAbove(const std::string& folder, const std::string& inner) {
    const fs::path outer = folder, within = inner;
    auto f = outer.begin();
    auto i = within.begin();
    for (; f != outer.end(); ++f, ++i) {
        if (i == within.end() || *f != *i) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> StandardFolderRefusal(const std::string& path,
                                                 const AccountFolders& account) {
    if (path.empty()) {
        return "empty path";
    }
    if (!IsNormalAbsolutePath(path)) {
        return "not a full path";
    }
    if (path == "/") {
        return "a filesystem root";
    }
    // Only the account's folder is resolved here; path is compared as given, so the caller must
    // already have resolved its links. Empty account folders are skipped.
    if (!account.Home.empty() && IsSameOrAbove(path, Resolved(account.Home).string())) {
        return "the home folder or a folder above it";
    }
    for (const std::string& userFolder : account.UserFolders) {
        if (!userFolder.empty() && IsSameOrAbove(path, Resolved(userFolder).string())) {
            return "a standard user folder or a folder above one";
        }
    }
    return std::nullopt;
}

}  // namespace ostrel
