#pragma once

#include <optional>
#include <string>

#include "engine/install_context.h"

namespace ostrel {

// The three check boxes of the shortcuts page, with their initial states.
struct ShortcutChoices {
    bool Desktop = true;
    bool Startup = false;
    bool StartMenu = true;
};

// The special folders that stand for the shell's "Desktop", "Programs" and "Startup".
struct SpecialFolders {
    std::string Desktop;
    std::string Programs;
    std::string Startup;
};

enum class ShortcutKind { Program, Help, Removal };

// $XDG_DATA_HOME/applications and $XDG_CONFIG_HOME/autostart with the given desktop folder;
// nothing when the home folder is unknown.
std::optional<SpecialFolders> LocateSpecialFolders(const std::string& desktopFolder);

// The freedesktop desktop entry that stands for a shortcut: target as Exec, working folder as
// Path, icon as Icon.
std::string DesktopEntryText(const InstallContext& context, ShortcutKind kind);

// Sets the three shortcut folders of the context and writes the chosen entries. Failures are
// skipped silently; without special folders the fields stay empty and nothing is made.
void CreateShortcuts(InstallContext& context, const ShortcutChoices& choices,
                     const std::optional<SpecialFolders>& folders);

}  // namespace ostrel
