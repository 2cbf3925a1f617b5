#include "removal/run_removal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <system_error>

#include "engine/shortcuts.h"
#include "removal/remove_folder_tree.h"

namespace fs = std::filesystem;

namespace ostrel {
namespace {

// The Exec line of the program entry Install writes for this installation.
std::string ProgramEntryExecLine(const UninstallList& list) {
    InstallContext context = MakeInstallContext("", list.InstallFolder, "");
    context.ProductName = list.ProductName;
    context.ProgramFileName = list.ProductName;
    const std::string entry = DesktopEntryText(context, ShortcutKind::Program);
    const std::size_t start = entry.find("\nExec=");
    return entry.substr(start + 1, entry.find('\n', start + 1) - start);
}

// Deletes folder/product.desktop without a log line, but only the entry Install made there: a
// plain file that starts this installation's program. Anything else of that name is not ours.
void DeleteOwnEntry(const std::string& folder, const UninstallList& list) {
    if (!IsNormalAbsolutePath(folder)) {
        return;
    }
    const UniqueFd dir(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const std::string name = list.ProductName + ".desktop";
    const UniqueFd entry(dir ? ::openat(dir.get(), name.c_str(),
                                        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)
                             : -1);
    struct stat info {};
    if (!entry || ::fstat(entry.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return;
    }
    std::string text(16 * 1024, '\0');
    const ssize_t got = ::read(entry.get(), text.data(), text.size());
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    if (text.rfind("[Desktop Entry]\n", 0) == 0 &&
        text.find(ProgramEntryExecLine(list)) != std::string::npos) {
        ::unlinkat(dir.get(), name.c_str(), 0);
    }
}

void LogRefusal(const std::string& folder, const std::optional<std::string>& reason,
                RemovalHost& host) {
    if (reason) {
        host.AppendLogLine(folder.empty() ? "*** refused : (" + *reason + ")"
                                          : "*** refused : " + folder + " (" + *reason + ")");
    }
}

// Records how a folder's removal ended; false when the user ended the program.
bool Note(TreeEnd end, RemovalOutcome& outcome) {
    outcome.Incomplete = outcome.Incomplete || end == TreeEnd::Failed;
    outcome.Stopped = end == TreeEnd::Stopped;
    return !outcome.Stopped;
}

}  // namespace

std::string ListDamagedMessage(const std::string& problem) {
    return "    Can't uninstall : uninstall.dat is damaged    \r\n    (" + problem +
           ").    \r\n    Please uninstall manually.    ";
}

RemovalOutcome RunRemoval(const UninstallList& list, const FileIdentity& listFolder,
                          const AccountFolders& account, RemovalHost& host) {
    RemovalOutcome outcome;
    outcome.Ran = true;
    const std::string& product = list.ProductName;
    host.AppendLogLine("----- Preparing to uninstall " + product + " -----");
    host.AppendLogLine(" ");
    // Stand outside the folders to remove.
    if (::chdir("/") != 0) {
        // Removal does not depend on the current folder; go on.
    }
    if (!host.WaitForFirstStage()) {
        outcome.Stopped = true;
        return outcome;
    }

    // Every folder is checked before anything goes: a list that names one folder the
    // installation did not make is not trusted for the others either.
    OpenedFolder group, folder;
    const auto groupRefusal = ProgramGroupRefusal(list.ProgramGroupFolder, product, account, group);
    const auto folderRefusal =
        InstallFolderRefusal(list.InstallFolder, listFolder, account, folder);
    if (groupRefusal || folderRefusal) {
        outcome.Refused = true;
        LogRefusal(list.ProgramGroupFolder, groupRefusal, host);
        host.AppendLogLine(" ");
        LogRefusal(list.InstallFolder, folderRefusal, host);
    } else {
        DeleteOwnEntry(list.DesktopFolder, list);
        if (group.Folder &&
            !Note(RemoveFolderTree(std::move(group), list.ProgramGroupFolder, host), outcome)) {
            return outcome;
        }
        DeleteOwnEntry(list.StartupFolder, list);
        host.AppendLogLine(" ");
        if (!Note(RemoveFolderTree(std::move(folder), list.InstallFolder, host), outcome)) {
            return outcome;
        }
    }
    host.AppendLogLine(" ");
    host.AppendLogLine(outcome.Refused || outcome.Incomplete
                           ? "----- " + product + " has not been completely uninstalled. -----"
                           : "----- " + product + " has been uninstalled. -----");
    return outcome;
}

RemovalOutcome RunSecondStage(const fs::path& listFile, const AccountFolders& account,
                              RemovalHost& host) {
    std::error_code error;
    // A plain file, as the installer wrote it; the name itself may be anything.
    if (!fs::is_regular_file(listFile, error)) {
        host.ShowError(kListMissingMessage, kListMissingTitle);
        return {};
    }
    const UninstallListParse read = ReadUninstallList(listFile);
    const fs::path listFolder = fs::absolute(listFile, error).parent_path();
    const UniqueFd folder(::open(listFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const auto folderIdentity = folder ? IdentityOf(folder.get()) : std::nullopt;
    if (!read.List || !folderIdentity) {
        host.ShowError(ListDamagedMessage(read.List ? "its folder cannot be opened" : read.Problem),
                       kListMissingTitle);
        return {};
    }
    if (!host.Confirm("    Uninstall " + read.List->ProductName + " ?    ", "Uninstall")) {
        return {};
    }
    return RunRemoval(*read.List, *folderIdentity, account, host);
}

}  // namespace ostrel
