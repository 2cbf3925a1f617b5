/*
 * Decides whether the two folders that an uninstall list names may be removed, and opens the ones
 * that may. Each check returns the reason for a refusal, or nothing. It tests the path as text
 * first, then opens the folder and judges what was opened, so the descriptors handed on belong to
 * the folder that was checked.
 */
#include "removal/removal_guard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/uninstall_list_parse.h"

namespace fs = std::filesystem;

namespace ostrel {
namespace {

// Absent is no refusal here, so callers must test for it themselves. error matters for Failed
// alone and has to be the errno left by the open.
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
    if (auto reason = StandardFolderRefusal(path, account)) {
        return reason;
    }
    const OpenEnd end = OpenFolderNoFollow(path, opened);
    if (auto reason = OpenRefusal(end, errno)) {
        return reason;
    }
    // An identity that cannot be read is an empty optional, which equals no FileIdentity, so that
    // case is refused too.
    if (end == OpenEnd::Absent || IdentityOf(opened.Folder.get()) != listFolder) {
        // A refused folder is closed again, so the caller never holds an opened folder along with
        // a reason.
        opened = OpenedFolder{};
        return "not the folder of this uninstall.dat";
    }
    // Root, above all, removes only what root installed: another user's list could name root's
    // own folders.
    struct stat info {};
    // The owner is read from the descriptor, not the path, so it is that of the folder just
    // identified; a failed fstat also refuses.
    if (::fstat(opened.Folder.get(), &info) != 0 || info.st_uid != ::geteuid()) {
        opened = OpenedFolder{};
        return "it belongs to another user";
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
    // The texts must match exactly: with Programs "/home/u/apps" and product "Calc",
    // "/home/u/apps/Calc" passes but "/home/u/apps/Calc/" does not.
    if (account.Programs.empty() || path != account.Programs + "/" + productName) {
        return "not the menu folder of " + productName;
    }
    if (auto reason = StandardFolderRefusal(path, account)) {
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
    // A missing folder also ends without a reason, but with opened.Folder empty, which is how the
    // caller tells that there is nothing to remove.
    if (end == OpenEnd::Opened) {
        opened.Parent = std::move(programs);
        opened.Name = productName;
    }
    return std::nullopt;
}

}  // namespace ostrel
