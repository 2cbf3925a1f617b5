#include "removal/run_removal.h"

#include <unistd.h>

#include <system_error>

#include "removal/remove_folder_tree.h"

namespace fs = std::filesystem;

namespace ostrel {
namespace {

// Deletes folder/product.desktop, a file or a link, without a log line. The product name comes
// from the list file: one that is not a plain name could point the deletion at another file.
void DeleteShortcut(const std::string& folder, const std::string& productName) {
    if (folder.empty() || productName.empty() || productName == "." || productName == ".." ||
        productName.find('/') != std::string::npos) {
        return;
    }
    const fs::path shortcut = fs::path(folder) / (productName + ".desktop");
    std::error_code error;
    if (fs::symlink_status(shortcut, error).type() != fs::file_type::directory) {
        ::unlink(shortcut.c_str());
    }
}

// False when the user ended the program.
bool RemoveGuardedFolder(const std::string& folder, FolderRole role, const std::string& product,
                         const ProtectedFolders& protectedFolders, RemovalHost& host,
                         RemovalOutcome& outcome) {
    if (const auto reason = RefusalReason(folder, role, product, protectedFolders)) {
        outcome.Refused = true;
        host.AppendLogLine(folder.empty() ? "*** refused : (" + *reason + ")"
                                          : "*** refused : " + folder + " (" + *reason + ")");
        return host.ProcessEvents();
    }
    return RemoveFolderTree(folder, host) != TreeEnd::Stopped;
}

}  // namespace

RemovalOutcome RunRemoval(const UninstallList& list, const ProtectedFolders& protectedFolders,
                          RemovalHost& host) {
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
    DeleteShortcut(list.DesktopFolder, product);
    if (!RemoveGuardedFolder(list.ProgramGroupFolder, FolderRole::ProgramGroup, product,
                             protectedFolders, host, outcome)) {
        outcome.Stopped = true;
        return outcome;
    }
    DeleteShortcut(list.StartupFolder, product);
    host.AppendLogLine(" ");
    if (!RemoveGuardedFolder(list.InstallFolder, FolderRole::InstallFolder, product,
                             protectedFolders, host, outcome)) {
        outcome.Stopped = true;
        return outcome;
    }
    host.AppendLogLine(" ");
    host.AppendLogLine("----- " + product + " has been uninstalled. -----");
    return outcome;
}

RemovalOutcome RunSecondStage(const fs::path& listFile, const ProtectedFolders& protectedFolders,
                              RemovalHost& host) {
    std::error_code error;
    // A plain file, as the installer wrote it; the name itself may be anything.
    if (!fs::is_regular_file(listFile, error)) {
        host.ShowError(kListMissingMessage, kListMissingTitle);
        return {};
    }
    const UninstallList list = ReadUninstallList(listFile);
    if (!host.Confirm("    Uninstall " + list.ProductName + " ?    ", "Uninstall")) {
        return {};
    }
    return RunRemoval(list, protectedFolders, host);
}

}  // namespace ostrel
