#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ostrel {

// The user's private folder for a program's sockets and locks.
struct RuntimeFolder {
    std::filesystem::path Path;  // empty when there is none the program can trust
    // What the user should hear about the choice (a folder refused and why), each a sentence.
    std::vector<std::string> Notes;
};

// $XDG_RUNTIME_DIR when it is set and is a folder of the user's own that no one else may enter;
// else the folder `name` under $XDG_CACHE_HOME (or ~/.cache), made with mode 0700 when missing.
// Either is opened without following a link and must belong to the user with no right for
// anyone else; never the current folder, never a name in a shared folder such as /tmp that
// another user could make first.
RuntimeFolder FindRuntimeFolder(const std::string& name);

}  // namespace ostrel
