#pragma once

#include <optional>
#include <string>

#include <vector>

#include "engine/install_context.h"
#include "engine/installation_record.h"
#include "engine/shortcut_choices.h"

namespace ostrel {

enum class ShortcutKind { Program, Help, Removal };

// $XDG_DATA_HOME/applications and $XDG_CONFIG_HOME/autostart with the given desktop folder;
// nothing when the home folder is unknown.
std::optional<SpecialFolders> LocateSpecialFolders(const std::string& desktopFolder);

// The freedesktop desktop entry that stands for a shortcut: target as Exec, working folder as
// Path, icon as Icon.
std::string DesktopEntryText(const InstallContext& context, ShortcutKind kind);

// Sets the three shortcut folders of the context; without special folders they stay empty.
void SetShortcutFolders(InstallContext& context, const std::optional<SpecialFolders>& folders);

// The entries the chosen shortcuts make, as the uninstall list records them.
std::vector<CreatedItem> PlannedShortcuts(const InstallContext& context,
                                          const ShortcutChoices& choices);

// Writes the chosen entries into the folders of the context, recording each, and returns why
// each that could not be written failed ("path : reason"). A desktop folder that does not exist
// is skipped: there is no desktop to put an entry on. Nothing is made without special folders.
std::vector<std::string> CreateShortcuts(const InstallContext& context,
                                         const ShortcutChoices& choices,
                                         InstallationRecord& record);

}  // namespace ostrel
