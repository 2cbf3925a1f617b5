#pragma once

#include <string>

#include "removal/folder_walk.h"
#include "removal/removal_host.h"

namespace ostrel {

enum class TreeEnd {
    Removed,  // every entry and the folder itself are gone
    Absent,   // there was no such folder; nothing was written
    Failed,   // something stays; a "*** left : " line says what
    Stopped,  // the user ended the program
};

// Deletes a folder's subfolders (recursively), then its files, then the folder, logging each
// deletion before it is made. The walk goes by descriptors and follows no link, so nothing
// renamed or swapped in meanwhile can lead it elsewhere; links are deleted as links. It stays
// on the mount it starts on: a folder with another file system mounted on it is left. A folder
// of the user's made read-only is made writable first. Whatever cannot be deleted is logged as
// "*** left : " + path + " (" + reason + ")" and passed over, so the procedure always ends.
TreeEnd RemoveFolderTree(OpenedFolder folder, const std::string& path, RemovalHost& host);

// The same for an absolute path, opened without following a link at any part of it.
TreeEnd RemoveFolderTree(std::string path, RemovalHost& host);

}  // namespace ostrel
