#pragma once

#include <optional>
#include <string>

namespace ostrel {

// What the walk down a folder's path found.
struct FolderTrust {
    // Why the folder cannot be trusted: "PATH belongs to another user", "PATH is writable by
    // others (...)", "PATH is a link of another user", "PATH is not a folder", "PATH: reason".
    std::optional<std::string> Refusal;
    // The first folder of the path that does not exist (the rest is not checked: this program
    // would make it); empty when the whole path stands.
    std::string FirstMissing;
};

// Whether no user but the running one (and root) can change what the folder holds or where its
// path leads. Every folder from "/" down is opened from the one above without following a link
// and checked on its descriptor: it must belong to the running user or root and be writable by
// no one else. Group write counts only for the owner's private group, with no other member; an
// access control list that gives write to another user or group counts as writable by others.
// A sticky folder writable by others (such as /tmp) is accepted on the way, where no one else can
// rename or delete the next folder down, which must belong to the running user or root; as the
// last folder it is accepted only when missing folders follow (this program makes them) or, with
// ownFolderInside, when this program makes a folder of its own in it. A link on the way is
// followed only when it belongs to the running user or root (it lies in a folder checked already).
FolderTrust CheckFolderTrust(const std::string& folder, bool ownFolderInside = false);

// The same check of one folder already opened (any descriptor, O_PATH included); path names it
// in the reason.
std::optional<std::string> OpenedFolderRefusal(int fd, const std::string& path);

}  // namespace ostrel
