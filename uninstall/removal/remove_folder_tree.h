#pragma once

#include <string>

#include "removal/removal_host.h"

namespace ostrel {

enum class TreeEnd {
    Removed,  // every entry and the folder itself are gone (a filesystem root is kept)
    Failed,   // an operation failed; the rest of this folder stays
    Stopped,  // the user ended the program
};

// Deletes a folder's subfolders (recursively), then its files, then the folder, logging each
// deletion before it is made. Symbolic links are deleted as links, never followed. A subfolder
// that could not be removed is passed over, so the procedure always ends.
TreeEnd RemoveFolderTree(std::string path, RemovalHost& host);

}  // namespace ostrel
