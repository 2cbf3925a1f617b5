#include "engine/icon_registrar.h"

#include "common/process_start.h"

namespace ostrel {

void IconThemeRegistrar::StartRegistration(const std::filesystem::path& component) {
    // component is .../icons/hicolor/256x256/apps/name.png: the theme is three levels up.
    const std::filesystem::path theme = component.parent_path().parent_path().parent_path();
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
