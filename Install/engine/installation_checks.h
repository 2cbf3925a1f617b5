#pragma once

#include <optional>
#include <string>

#include "engine/install_context.h"
#include "engine/install_folder_rule.h"
#include "engine/shortcut_choices.h"

namespace ostrel {

// Why the installation may not be made as chosen, in words that name the folder and the reason,
// or nothing. Checked before anything is written, of every folder the installation writes into:
// - run as root, the home folder and the XDG folders must be root's own (else "sudo -H");
// - the installation folder and every folder above it, and the icon folder (always), the menu,
//   autostart and desktop folders (when chosen) must pass CheckFolderTrust: no other user can
//   change them or where their paths lead;
// - a typed installation folder needs its parent folder (the default one is made whole);
// - the installation folder is no folder that Uninstall would refuse to remove
//   (StandardFolderRefusal), nor the menu or autostart folder or inside one;
// - the installation folder is not on a file system mounted noexec, where its programs could
//   not start.
// The shortcut folders of the context are those checked; without them only the installation and
// icon folders are.
std::optional<std::string> InstallationRefusal(const InstallContext& context,
                                               const ShortcutChoices& choices,
                                               const AccountFolders& account);

}  // namespace ostrel
