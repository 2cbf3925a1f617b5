#include "removal/run_removal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>
#include <vector>

#include "common/replace_file.h"
#include "engine/installation_lock.h"
#include "engine/shortcuts.h"
#include "removal/created_items_removal.h"

namespace fs = std::filesystem;

namespace ostrel {
namespace {

// The Exec lines of the entries Install writes for this installation.
std::vector<std::string> EntryExecLines(const UninstallList& list) {
    InstallContext context = MakeInstallContext("", list.InstallFolder, "");
    context.ProductName = list.ProductName;
    context.ProgramFileName = list.ProductName;
    std::vector<std::string> lines;
    for (const ShortcutKind kind :
         {ShortcutKind::Program, ShortcutKind::Help, ShortcutKind::Removal}) {
        const std::string entry = DesktopEntryText(context, kind);
        const std::size_t start = entry.find("\nExec=");
        lines.push_back(entry.substr(start + 1, entry.find('\n', start + 1) - start));
    }
    return lines;
}

// Why a listed entry of the desktop, menu or startup folder is kept: only a plain file that
// starts this installation is still the entry Install made (another installation of the
// product, or the user, may have put their own there since).
std::optional<std::string> EntryKeepReason(int folder, const std::string& name,
                                           const std::vector<std::string>& execLines) {
    const UniqueFd entry(
        ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!entry && errno == ENOENT) {
        return std::nullopt;  // gone already: nothing to do
    }
    struct stat info {};
    if (!entry || ::fstat(entry.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return "not an entry of this installation";
    }
    std::string text(16 * 1024, '\0');
    const ssize_t got = ::read(entry.get(), text.data(), text.size());
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    const bool ours = text.rfind("[Desktop Entry]\n", 0) == 0 &&
                      std::any_of(execLines.begin(), execLines.end(), [&](const std::string& line) {
                          return text.find(line) != std::string::npos;
                      });
    return ours ? std::nullopt : std::optional<std::string>("does not start this installation");
}

// The calculator's settings file and its exclusive temporary names (".ostrel.ini.saving-XXXXXX",
// and ".ostrel.ini.XXXXXX" from earlier calculators), and the list that was read: written beside
// the program, never listed.
bool IsOwnRuntimeFile(const std::string& name) {
    constexpr std::string_view kTemporaryPrefix = ".ostrel.ini.";
    if (name == "ostrel.ini" || name == "uninstall.dat" ||
        ostrel::IsTemporaryNameFor(name, "ostrel.ini")) {
        return true;
    }
    if (name.size() != kTemporaryPrefix.size() + 6 || name.rfind(kTemporaryPrefix, 0) != 0) {
        return false;
    }
    return std::all_of(name.begin() + kTemporaryPrefix.size(), name.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

void LogRefusal(const std::string& folder, const std::optional<std::string>& reason,
                RemovalHost& host) {
    if (reason) {
        host.AppendLogLine(folder.empty() ? "*** refused : (" + *reason + ")"
                                          : "*** refused : " + folder + " (" + *reason + ")");
    }
}

// Records how a root folder's removal ended; false when the user ended the program.
bool Note(TreeEnd end, const std::string& folder, RemovalOutcome& outcome) {
    if (end == TreeEnd::Stays) {
        outcome.Incomplete = true;
        outcome.Staying.push_back(folder);
    }
    outcome.Stopped = end == TreeEnd::Stopped;
    return !outcome.Stopped;
}

// The desktop and startup folders are the account's own, wherever they lead; only the
// entries in them come from the list.
bool OpenAccountFolder(const std::string& path, OpenedFolder& opened) {
    switch (OpenFolderNoFollow(path, opened)) {
        case OpenEnd::Opened:
            return true;
        case OpenEnd::Link:
            opened = OpenedFolder{};
            opened.Folder = UniqueFd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            return static_cast<bool>(opened.Folder);
        default:
            return false;
    }
}

// A desktop folder recorded in the list that is no longer the account's desktop folder: the
// entries the list names there are not removed (that folder is not the account's to trust), but
// one that still stands there is reported as staying.
void NoteEntriesLeftBehind(const UninstallList& list, const std::string& desktop,
                           RemovalOutcome& outcome, RemovalHost& host) {
    if (list.DesktopFolder.empty() || list.DesktopFolder == desktop) {
        return;
    }
    bool stays = false;
    for (const CreatedItem& item : list.Created) {
        const std::string path = list.DesktopFolder + "/" + item.RelativePath;
        struct stat info {};
        if (item.Root == CreatedRoot::Desktop && ::lstat(path.c_str(), &info) == 0) {
            host.AppendLogLine("*** kept : " + path + " (not in the desktop folder " +
                               (desktop.empty() ? std::string("(none)") : desktop) + ")");
            stays = true;
        }
    }
    if (stays) {
        outcome.Incomplete = true;
        outcome.Staying.push_back(list.DesktopFolder);
    }
}

}  // namespace

std::string ClosingLine(const std::string& product, const RemovalOutcome& outcome) {
    if (!outcome.Refused && !outcome.Incomplete && !outcome.Stopped) {
        return "----- " + product + " has been uninstalled. -----";
    }
    if (outcome.Staying.empty()) {
        return "----- " + product + " has not been completely uninstalled. -----";
    }
    std::string folders;
    for (const std::string& folder : outcome.Staying) {
        folders += (folders.empty() ? "" : ", ") + folder;
    }
    return "----- " + product + " has not been completely uninstalled: " + folders +
           (outcome.Staying.size() == 1 ? " stays" : " stay") + ". -----";
}

int ExitStatusOf(const RemovalOutcome& outcome) {
    if (!outcome.Ran || outcome.Refused) {
        return kNothingRemovedStatus;
    }
    return outcome.Incomplete || outcome.Stopped ? kPartlyRemovedStatus : 0;
}

std::string LockedMessage(const std::string& refusal) {
    return "    Can't uninstall : " + refusal + ".    ";
}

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
    auto folderRefusal = InstallFolderRefusal(list.InstallFolder, listFolder, account, folder);
    if (!folderRefusal && list.Created.empty()) {
        folderRefusal = std::string(kNoRecordReason);
    }
    // The autostart entry is looked for in the account's own autostart folder only.
    const std::optional<std::string> startupRefusal =
        list.StartupFolder.empty() || list.StartupFolder == account.Startup
            ? std::nullopt
            : std::optional<std::string>("not the autostart folder of this account");
    if (groupRefusal || folderRefusal || startupRefusal) {
        outcome.Refused = true;
        LogRefusal(list.StartupFolder, startupRefusal, host);
        LogRefusal(list.ProgramGroupFolder, groupRefusal, host);
        host.AppendLogLine(" ");
        LogRefusal(list.InstallFolder, folderRefusal, host);
        host.AppendLogLine(" ");
        host.AppendLogLine(ClosingLine(product, outcome));
        return outcome;
    }
    const std::vector<std::string> execLines = EntryExecLines(list);
    RootRules entryRules;
    entryRules.KeepListed = [&](int at, const std::string& name) {
        return EntryKeepReason(at, name, execLines);
    };
    RootRules quietEntryRules = entryRules;
    quietEntryRules.LogDeletions = false;

    struct Root {
        CreatedRoot Kind;
        const std::string& Path;
        const RootRules& Rules;
    };
    RootRules installRules;
    installRules.IsOwnFile = IsOwnRuntimeFile;
    // The desktop entry is looked for where the desktop folder is now: it may have been renamed
    // since (xdg-user-dirs does so when the language changes).
    const std::string& desktop = account.Desktop;
    NoteEntriesLeftBehind(list, desktop, outcome, host);
    for (const Root& root : {Root{CreatedRoot::Desktop, desktop, quietEntryRules},
                             Root{CreatedRoot::ProgramGroup, list.ProgramGroupFolder, entryRules},
                             Root{CreatedRoot::Startup, list.StartupFolder, quietEntryRules},
                             Root{CreatedRoot::Install, list.InstallFolder, installRules}}) {
        const CreatedTree tree = MakeCreatedTree(list.Created, root.Kind);
        OpenedFolder opened;
        if (root.Kind == CreatedRoot::Install) {
            host.AppendLogLine(" ");
            opened = std::move(folder);
        } else if (root.Kind == CreatedRoot::ProgramGroup) {
            opened = std::move(group);
        } else if ((!tree.Children.empty() || tree.Listed) && !root.Path.empty() &&
                   !OpenAccountFolder(root.Path, opened) && errno != ENOENT) {
            // Its entry may still be there: say so rather than claim it gone.
            host.AppendLogLine("*** left : " + root.Path + " (" + std::strerror(errno) + ")");
            outcome.Incomplete = true;
            outcome.Staying.push_back(root.Path);
        }
        if (opened.Folder && (!tree.Children.empty() || tree.Listed) &&
            !Note(RemoveCreatedItems(std::move(opened), root.Path, tree, root.Rules, host),
                  root.Path, outcome)) {
            return outcome;
        }
    }
    host.AppendLogLine(" ");
    host.AppendLogLine(ClosingLine(product, outcome));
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
    struct stat listInfo {};
    if (::stat(listFile.c_str(), &listInfo) != 0 || listInfo.st_uid != ::geteuid()) {
        host.ShowError(ListDamagedMessage("it belongs to another user"), kListMissingTitle);
        return {};
    }
    // From before the question to the end: an installation in the same folder waits, or this
    // run does.
    InstallationLock lock;
    UninstallListParse list = read;
    if (listFolder.lexically_normal() == fs::path(read.List->InstallFolder)) {
        std::string refusal;
        lock = InstallationLock::Take(read.List->InstallFolder, "Uninstall", kInstallationLockWait,
                                      refusal);
        if (!lock.Held()) {
            host.ShowError(LockedMessage(refusal), kListMissingTitle);
            return {};
        }
        // What the other run left is what is removed.
        list = ReadUninstallList(listFile);
        if (!list.List) {
            host.ShowError(ListDamagedMessage(list.Problem), kListMissingTitle);
            return {};
        }
    }
    host.NameFolderAskedAbout(listFolder.string());
    if (!host.Confirm("    Uninstall " + list.List->ProductName + " ?    ", "Uninstall")) {
        return {};
    }
    return RunRemoval(*list.List, *folderIdentity, account, host);
}

}  // namespace ostrel
