#pragma once

#include "engine/install_folder_rule.h"

namespace ostrel {

// The home folder, the standard user folders and the applications folder of the account that
// runs the program, as the desktop names them now (user-dirs.dirs included).
AccountFolders ThisAccountsFolders();

}  // namespace ostrel
