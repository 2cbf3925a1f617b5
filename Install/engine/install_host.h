#pragma once

#include <filesystem>
#include <string_view>

#include "engine/install_context.h"

namespace ostrel {

// Everything the installation engine asks of the window around it: the log page, its button,
// the error box and the shortcut step. The wizard and the unattended mode implement it.
class InstallHost {
  public:
    virtual ~InstallHost() = default;
    // Appends a piece to the log box text; pieces carry their own CR LF.
    virtual void AppendLog(std::string_view piece) = 0;
    virtual void SetFinishCaption(std::string_view caption) = 0;
    virtual void EnableFinish() = 0;
    // A critical-error message box with one OK button; returns once it is closed.
    virtual void ShowError(std::string_view text, std::string_view title) = 0;
    // Sets the three shortcut folders of the context and makes the chosen shortcuts.
    virtual void CreateShortcuts(InstallContext& context) = 0;
};

// The platform's registration of a shared component placed in the system folder.
class ComponentRegistrar {
  public:
    virtual ~ComponentRegistrar() = default;
    // Starts the registration programs for the component without waiting for them.
    virtual void StartRegistration(const std::filesystem::path& component) = 0;
};

}  // namespace ostrel
