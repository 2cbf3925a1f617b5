#include "engine/icon_registrar.h"

#include <sys/stat.h>
#include <unistd.h>

#include "common/folder_trust.h"
#include "common/process_start.h"

namespace ostrel {

void IconThemeRegistrar::StartRegistration(const std::filesystem::path& component) {
    // component is .../icons/hicolor/256x256/apps/name.png: the theme is three levels up.
    const std::filesystem::path theme = component.parent_path().parent_path().parent_path();
    // The helpers write into the theme folder: only into one of the running user's own.
    const FolderTrust trust = CheckFolderTrust(theme.string());
    struct stat info {};
    if (trust.Refusal || !trust.FirstMissing.empty() || ::stat(theme.c_str(), &info) != 0 ||
        info.st_uid != ::geteuid()) {
        return;
    }
    if (const auto cacheTool = FindProgramInPath("gtk-update-icon-cache")) {
        // -t: a per-user theme folder has no index.theme of its own.
        StartDetachedQuietly(*cacheTool,
                             {"--quiet", "--force", "--ignore-theme-index", theme.string()});
    }
    if (const auto resourceTool = FindProgramInPath("xdg-icon-resource")) {
        StartDetachedQuietly(*resourceTool, {"forceupdate"});
    }
}

}  // namespace ostrel
