#pragma once

#include "engine/install_host.h"

namespace ostrel {

// Registers an icon placed in the per-user hicolor theme: gtk-update-icon-cache on the theme,
// then xdg-icon-resource forceupdate, each only where it is installed, neither waited for.
class IconThemeRegistrar : public ComponentRegistrar {
  public:
    void StartRegistration(const std::filesystem::path& component) override;
};

}  // namespace ostrel
