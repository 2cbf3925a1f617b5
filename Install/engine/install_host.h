#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/install_context.h"
#include "engine/install_folder_rule.h"
#include "engine/shortcut_choices.h"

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
    // The check boxes of the shortcuts page and the account's special folders (nothing when
    // they cannot be found).
    virtual ShortcutChoices ChosenShortcuts() = 0;
    virtual std::optional<SpecialFolders> ShortcutFolders() = 0;
    // The files are in the way of the installation and were not made by it: true when they may
    // be replaced (the wizard asks, the unattended mode answers --force).
    virtual bool AskReplaceExisting(const std::vector<std::string>& paths) = 0;
    // The account's home and standard user folders, which no installation may take the place of.
    virtual AccountFolders Account() { return {}; }
};

// The platform's registration of a shared component placed in the system folder.
class ComponentRegistrar {
  public:
    virtual ~ComponentRegistrar() = default;
    // Starts the registration programs for the component without waiting for them.
    virtual void StartRegistration(const std::filesystem::path& component) = 0;
};

}  // namespace ostrel
