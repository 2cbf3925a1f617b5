#include "removal/removal_guard.h"

#include <fcntl.h>

#include <cstring>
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

// The checks every folder of the list passes; the path is a normal one without links, so
// comparing it part by part with the resolved account folders is exact.
std::optional<std::string> CommonRefusal(const std::string& path, const AccountFolders& account) {
    if (path.empty()) {
        return "empty path";
    }
    if (!IsNormalAbsolutePath(path)) {
        return "not a full path";
    }
    if (path == "/") {
        return "a filesystem root";
    }
    if (!account.Home.empty() && IsSameOrAbove(path, Resolved(account.Home))) {
        return "the home folder or a folder above it";
    }
    for (const std::string& userFolder : account.UserFolders) {
        if (!userFolder.empty() && IsSameOrAbove(path, Resolved(userFolder))) {
            return "a standard user folder or a folder above one";
        }
    }
    return std::nullopt;
}

std::optional<std::string> OpenRefusal(OpenEnd end, int error) {
    switch (end) {
        case OpenEnd::Opened:
        case OpenEnd::Absent:
            return std::nullopt;
        case OpenEnd::Link:
            return "a symbolic link";
        case OpenEnd::NotFolder:
            return "not a folder";
        case OpenEnd::Failed:
            break;
    }
    return std::string(std::strerror(error));
}

}  // namespace

std::optional<std::string> InstallFolderRefusal(const std::string& path,
                                                const FileIdentity& listFolder,
                                                const AccountFolders& account,
                                                OpenedFolder& opened) {
    if (auto reason = CommonRefusal(path, account)) {
        return reason;
    }
    const OpenEnd end = OpenFolderNoFollow(path, opened);
    if (auto reason = OpenRefusal(end, errno)) {
        return reason;
    }
    if (end == OpenEnd::Absent || IdentityOf(opened.Folder.get()) != listFolder) {
        opened = OpenedFolder{};
        return "not the folder of this uninstall.dat";
    }
    return std::nullopt;
}

std::optional<std::string> ProgramGroupRefusal(const std::string& path,
                                               const std::string& productName,
                                               const AccountFolders& account,
                                               OpenedFolder& opened) {
    if (path.empty()) {
        return std::nullopt;
    }
    if (account.Programs.empty() || path != account.Programs + "/" + productName) {
        return "not the menu folder of " + productName;
    }
    if (auto reason = CommonRefusal(path, account)) {
        return reason;
    }
    // The applications folder is the account's own, wherever it leads; only the product's
    // folder in it comes from the list.
    UniqueFd programs(::open(account.Programs.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!programs) {
        return std::nullopt;  // no applications folder, so no menu folder either
    }
    const OpenEnd end = OpenChildFolder(programs.get(), productName, opened.Folder);
    if (auto reason = OpenRefusal(end, errno)) {
        return reason;
    }
    if (end == OpenEnd::Opened) {
        opened.Parent = std::move(programs);
        opened.Name = productName;
    }
    return std::nullopt;
}

}  // namespace ostrel
