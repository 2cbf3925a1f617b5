#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/uninstall_list_parse.h"
#include "removal/folder_walk.h"
#include "removal/removal_host.h"

namespace ostrel {

// The items of one root folder of the list, as a tree of names: the folders on the way to a
// listed item are in it too, marked as not made by the installation unless listed themselves.
struct CreatedTree {
    std::string Name;
    bool Listed = false;                // the installation made it
    bool IsFolder = false;              // a folder, or the way to listed items
    std::vector<CreatedTree> Children;  // folders first, then files, each group by name
};

// The tree of the items listed under root; the root node stands for the root folder itself.
CreatedTree MakeCreatedTree(const std::vector<CreatedItem>& items, CreatedRoot root);

// What a root folder adds to the rule "only listed items go".
struct RootRules {
    // Files that the calculator writes beside itself at run time, removed when found in the
    // root folder although no list names them.
    std::function<bool(const std::string& name)> IsOwnFile;
    // Why a listed file is kept after all (it no longer is what the installation wrote), or
    // nothing; asked with the folder that holds it.
    std::function<std::optional<std::string>(int folder, const std::string& name)> KeepListed;
    // False where deletions go without a "del : " line (the desktop and startup entries);
    // what cannot be deleted is logged all the same.
    bool LogDeletions = true;
};

enum class TreeEnd {
    Removed,  // everything the installation made there is gone (and only that)
    Stays,    // something is kept or could not be deleted: "*** kept : " and "*** left : " lines
    Stopped,  // the user ended the program
};

// Deletes the listed files of an opened root folder and the listed folders that this leaves
// empty, deepest first, logging each deletion before it is made ("del : ", "*** rmdir : ").
// Everything else is kept: an entry the list does not name inside a folder the installation
// made is logged as "*** kept : " + path + " (not installed)" and never entered. The walk goes
// by descriptors without recursion and follows no link, stays on the mount it starts on, and
// makes listed folders that were made read-only writable again; whatever cannot be deleted is
// logged as "*** left : " + path + " (" + reason + ")" and passed over, so the walk always ends.
// Its time grows with the number of listed items and of the entries of the folders it lists.
TreeEnd RemoveCreatedItems(OpenedFolder root, const std::string& path, const CreatedTree& tree,
                           const RootRules& rules, RemovalHost& host);

}  // namespace ostrel
