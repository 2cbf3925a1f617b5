#include "removal/removal_guard.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace ostrel {
namespace {

fs::path Resolved(const std::string& path) {
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(path, error);
    if (error) {
        resolved = fs::path(path).lexically_normal();
    }
    // "/a/b/" and "/a/b" name the same folder.
    if (resolved.has_relative_path() && resolved.filename().empty()) {
        resolved = resolved.parent_path();
    }
    return resolved;
}

// True when folder is inner itself or one of the folders above it.
bool IsSameOrAbove(const fs::path& folder, const fs::path& inner) {
    auto f = folder.begin();
    auto i = inner.begin();
    for (; f != folder.end(); ++f, ++i) {
        if (i == inner.end() || *f != *i) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::string> RefusalReason(const std::string& path, FolderRole role,
                                         const std::string& productName,
                                         const ProtectedFolders& protectedFolders) {
    if (path.empty()) {
        return "empty path";
    }
    if (path.front() != '/') {
        return "not a full path";
    }
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (status.type() == fs::file_type::not_found) {
        return std::nullopt;
    }
    if (status.type() == fs::file_type::symlink) {
        return "a symbolic link";
    }
    const fs::path folder = Resolved(path);
    if (folder == folder.root_path()) {
        return "a filesystem root";
    }
    if (!protectedFolders.Home.empty() && IsSameOrAbove(folder, Resolved(protectedFolders.Home))) {
        return "the home folder or a folder above it";
    }
    for (const std::string& userFolder : protectedFolders.UserFolders) {
        if (!userFolder.empty() && IsSameOrAbove(folder, Resolved(userFolder))) {
            return "a standard user folder or a folder above one";
        }
    }
    switch (role) {
        case FolderRole::InstallFolder:
            if (fs::symlink_status(folder / "uninstall.dat", error).type() ==
                fs::file_type::not_found) {
                return "holds no uninstall.dat";
            }
            break;
        case FolderRole::ProgramGroup:
            if (productName.empty() || folder.filename() != productName) {
                return "not named " + productName;
            }
            break;
    }
    return std::nullopt;
}

}  // namespace ostrel
