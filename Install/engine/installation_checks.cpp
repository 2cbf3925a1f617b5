/*
 * Decides whether an installation may go ahead with the given folders and shortcut choices.
 * InstallationRefusal runs its checks in turn and returns the first refusal as text for the user,
 * or nullopt when no check objects. Most checks rest on CheckFolderTrust: its Refusal goes into
 * the message, and its FirstMissing shows where the part of a path that does not exist yet begins.
 */
#include "engine/installation_checks.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "common/folder_trust.h"

namespace fs = std::filesystem;

namespace ostrel {
namespace {

// Root writes nothing into another user's folders: their owner could lead the writes anywhere
// (user-dirs.dirs, a link in the icon theme) and could no longer remove what root left there.
std::optional<std::string> RootWithAnotherUsersFolders() {
    if (::geteuid() != 0) {
        return std::nullopt;
    }
    for (const char* variable : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
        const char* value = std::getenv(variable);
        // Unset and relative values are passed over; DefaultSystemFolder likewise ignores a
        // relative XDG_DATA_HOME.
        if (value == nullptr || value[0] != '/') {
            continue;
        }
        const FolderTrust trust = CheckFolderTrust(value);
        if (trust.Refusal) {
            return "Install runs as root with " + std::string(variable) + "=" + value + " (" +
                   *trust.Refusal +
                   "); run it as the user who owns that folder, or as root with sudo -H "
                   "(the Debian packages install for every user)";
        }
    }
    return std::nullopt;
}

std::optional<std::string> FolderRefusal(const std::string& what, const std::string& folder,
                                         bool ownFolderInside) {
    // An empty name means that there is no folder to judge; MakeInstallContext leaves the shortcut
    // folders empty until they are filled in.
    if (folder.empty()) {
        return std::nullopt;
    }
    const FolderTrust trust = CheckFolderTrust(folder, ownFolderInside);
    if (trust.Refusal) {
        return "the " + what + " " + folder + " cannot be trusted: " + *trust.Refusal;
    }
    return std::nullopt;
}

std::optional<std::string> InstallFolderRefusal(const InstallContext& context,
                                                const AccountFolders& account) {
    const std::string& path = context.InstallPath;
    const FolderTrust trust = CheckFolderTrust(path);
    if (trust.Refusal) {
        return "the installation folder " + path + " cannot be trusted: " + *trust.Refusal;
    }
    // Only the last part of a chosen path may be missing. If /a exists, /a/b passes because
    // FirstMissing is the path itself, but /a/b/c is refused while /a/b is missing, which also
    // catches mistyped paths. The default path is exempt, since its parent folders may not exist
    // yet on an account.
    if (!trust.FirstMissing.empty() && trust.FirstMissing != path && !IsDefaultInstallPath(path)) {
        return "the installation folder " + path + " cannot be made: " + trust.FirstMissing +
               " does not exist";
    }
    if (const auto reason = StandardFolderRefusal(path, account)) {
        return "the installation folder " + path + " is " + *reason;
    }
    const char* kinds[] = {"menu", "autostart"};
    // ProgramGroupFolder is the product's own menu folder, so its parent is the menu folder to
    // keep clear of.
    const std::string roots[] = {fs::path(context.ProgramGroupFolder).parent_path().string(),
                                 context.StartupFolder};
    for (int i = 0; i < 2; ++i) {
        // The test runs the other way round from StandardFolderRefusal: there the installation
        // folder must not contain a user folder, here it must not lie inside the menu or autostart
        // folder. Roots that are not known are skipped.
        if (!roots[i].empty() && roots[i] != "." && IsSameOrAbove(roots[i], path)) {
            return "the installation folder " + path + " lies in the " + kinds[i] + " folder " +
                   roots[i];
        }
    }
    // Where the folder is still to be made, the folder that will hold it tells the mount.
    std::string standing = path;
    // statvfs needs a path that exists: if /opt/Ostrel is the first missing part, /opt is asked
    // instead.
    if (!trust.FirstMissing.empty()) {
        standing = fs::path(trust.FirstMissing).parent_path().string();
    }
    struct statvfs mount {};
    // Only a clear noexec answer refuses; when statvfs fails, the installation is not held up for
    // it.
    if (::statvfs(standing.c_str(), &mount) == 0 && (mount.f_flag & ST_NOEXEC) != 0) {
        return "the installation folder " + path +
               " is on a file system mounted noexec: the programs installed there could not "
               "start";
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> InstallationRefusal(const InstallContext& context,
                                               const ShortcutChoices& choices,
                                               const AccountFolders& account) {
    if (auto refusal = RootWithAnotherUsersFolders()) {
        return refusal;
    }
    if (auto refusal = InstallFolderRefusal(context, account)) {
        return refusal;
    }
    if (auto refusal = FolderRefusal("icon folder", context.SystemFolder, false)) {
        return refusal;
    }
    // The parent is checked because the product's own menu folder is made inside it.
    if (choices.StartMenu && !context.ProgramGroupFolder.empty()) {
        if (auto refusal = FolderRefusal(
                "menu folder", fs::path(context.ProgramGroupFolder).parent_path().string(), true)) {
            return refusal;
        }
    }
    // The autostart and desktop folders matter only when their shortcuts were chosen, so a refusal
    // for one of them does not block an installation that did not ask for it.
    if (choices.Startup) {
        if (auto refusal = FolderRefusal("autostart folder", context.StartupFolder, false)) {
            return refusal;
        }
    }
    if (choices.Desktop) {
        if (auto refusal = FolderRefusal("desktop folder", context.DesktopFolder, false)) {
            return refusal;
        }
    }
    return std::nullopt;
}

}  // namespace ostrel
