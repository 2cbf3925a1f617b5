#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/install_folder_rule.h"
#include "removal/folder_walk.h"

namespace ostrel {

// Line 2 of the list may be removed only when it is, without a link anywhere in it, the very
// folder that holds the list file read (listFolder). Returns why not, or nothing with the
// folder opened.
std::optional<std::string> InstallFolderRefusal(const std::string& path,
                                                const FileIdentity& listFolder,
                                                const AccountFolders& account,
                                                OpenedFolder& opened);

// Line 4 may be removed only when it is exactly the menu folder Install makes for the product:
// the applications folder + "/" + product name, itself no link. Returns why not, or nothing;
// the folder is opened when it exists (an empty line or a missing folder leaves nothing to do).
std::optional<std::string> ProgramGroupRefusal(const std::string& path,
                                               const std::string& productName,
                                               const AccountFolders& account, OpenedFolder& opened);

}  // namespace ostrel
