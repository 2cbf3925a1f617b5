#include "removal/remove_folder_tree.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace ostrel {
namespace {

bool IsRealFolder(const fs::directory_entry& entry) {
    std::error_code error;
    return entry.symlink_status(error).type() == fs::file_type::directory;
}

// The sorted names of the entries that are (or are not) real folders; nothing when the folder
// cannot be listed.
std::optional<std::vector<std::string>> ListEntries(const std::string& path, bool folders) {
    std::error_code error;
    fs::directory_iterator it(path, error);
    if (error) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (IsRealFolder(*it) == folders) {
            names.push_back(it->path().filename().string());
        }
    }
    if (error) {
        return std::nullopt;
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Clears the read-only state as far as the owner is concerned. Links are left alone: changing
// a link's mode would change its target's.
void MakeNormal(const std::string& path, fs::perms wanted) {
    std::error_code error;
    if (fs::symlink_status(path, error).type() == fs::file_type::symlink) {
        return;
    }
    fs::permissions(path, wanted, fs::perm_options::add, error);
}

}  // namespace

TreeEnd RemoveFolderTree(std::string path, RemovalHost& host) {
    if (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }

    // Subfolders first, listed again after each one; one that stays is not taken twice.
    std::set<std::string> passedOver;
    for (;;) {
        const auto folders = ListEntries(path, true);
        if (!folders) {
            return TreeEnd::Failed;
        }
        const auto next = std::find_if(folders->begin(), folders->end(), [&](const auto& name) {
            return passedOver.count(name) == 0;
        });
        if (next == folders->end()) {
            break;
        }
        passedOver.insert(*next);
        if (RemoveFolderTree(path + "/" + *next, host) == TreeEnd::Stopped) {
            return TreeEnd::Stopped;
        }
    }

    const auto files = ListEntries(path, false);
    if (!files) {
        return TreeEnd::Failed;
    }
    for (const std::string& name : *files) {
        const std::string file = path + "/" + name;
        MakeNormal(file, fs::perms::owner_write);
        if (!host.ProcessEvents()) {
            return TreeEnd::Stopped;
        }
        host.AppendLogLine("del : " + file);
        if (::unlink(file.c_str()) != 0) {
            return TreeEnd::Failed;
        }
        if (!host.ProcessEvents()) {
            return TreeEnd::Stopped;
        }
    }

    if (path != "/") {
        MakeNormal(path, fs::perms::owner_all);
        if (!host.ProcessEvents()) {
            return TreeEnd::Stopped;
        }
        host.AppendLogLine("*** rmdir : " + path);
        if (::rmdir(path.c_str()) != 0) {
            return TreeEnd::Failed;
        }
    }
    return host.ProcessEvents() ? TreeEnd::Removed : TreeEnd::Stopped;
}

}  // namespace ostrel
