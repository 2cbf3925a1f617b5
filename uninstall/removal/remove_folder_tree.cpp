/*
 * Deletes a folder tree depth first: the subfolders, then the files, then the folder itself by
 * name through its parent's descriptor. The path travels along for the log lines and is not used
 * to reach anything once the top folder is open. A failure is logged where it happens and ends
 * work on that folder, while its siblings are still tried. A stop by the user, noticed whenever
 * window events are processed, goes straight up through all levels.
 */
#include "removal/remove_folder_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <vector>

namespace ostrel {
namespace {

class TreeRemoval {
  public:
    TreeRemoval(RemovalHost& host, const MountPlace& start) : host_(host), start_(start) {}

    TreeEnd Remove(int parent, const std::string& name, UniqueFd folder, const std::string& path);

  private:
    // Logs what stays and gives the window system a turn, so a stop asked for meanwhile takes
    // precedence over Failed.
    TreeEnd Left(const std::string& path, const std::string& reason) {
        host_.AppendLogLine("*** left : " + path + " (" + reason + ")");
        return host_.ProcessEvents() ? TreeEnd::Failed : TreeEnd::Stopped;
    }
    TreeEnd LeftForError(const std::string& path, int error) {
        return Left(path, std::strerror(error));
    }
    TreeEnd RemoveSubfolders(int folder, const std::string& path);

    RemovalHost& host_;
    // The mount of the top folder; subfolders at every depth are compared with this one, not with
    // their direct parent.
    MountPlace start_;
};

// Deleting entries needs the write right on their folder; the owner may always give it back.
void MakeWritable(int folder) {
    struct stat info {};
    // Only the owner's bits are added: 0555 becomes 0755. A failure is ignored here, as the
    // deletions that it prevents are logged themselves.
    if (::fstat(folder, &info) == 0 && (info.st_mode & S_IRWXU) != S_IRWXU) {
        ::fchmod(folder, (info.st_mode & 07777) | S_IRWXU);
    }
}

// Removed means that each subfolder found was tried, not that all are gone: a Failed from one of
// them is dropped here, and the rmdir of this folder then fails and is logged.
TreeEnd TreeRemoval::RemoveSubfolders(int folder, const std::string& path) {
    // Listed again after each one, as entries may come and go; one that stays is not taken twice.
    std::set<std::string> passedOver;
    for (;;) {
        const auto folders = ListEntries(folder, true);
        if (!folders) {
            return LeftForError(path, errno);
        }
        const auto next = std::find_if(folders->begin(), folders->end(),
                                       [&](const auto& name) { return !passedOver.count(name); });
        if (next == folders->end()) {
            return TreeEnd::Removed;
        }
        // Noted before the attempt, so that a name is tried once whatever comes of it: if "a"
        // stays, the next round takes "b".
        passedOver.insert(*next);
        const std::string subpath = path + "/" + *next;
        UniqueFd sub;
        const OpenEnd opened = OpenChildFolder(folder, *next, sub);
        if (opened == OpenEnd::Absent || opened == OpenEnd::Link || opened == OpenEnd::NotFolder) {
            continue;  // gone or replaced meanwhile: a link or file is taken with the files
        }
        const auto place = sub ? MountPlaceOf(sub.get()) : std::nullopt;
        TreeEnd end;
        // Reached both when the subfolder did not open and when its mount could not be read; errno
        // comes from whichever failed.
        if (!place) {
            end = LeftForError(subpath, errno);
        } else if (CrossesMount(start_, *place)) {
            end = Left(subpath, "another file system is mounted there");
        } else {
            end = Remove(folder, *next, std::move(sub), subpath);
        }
        if (end == TreeEnd::Stopped) {
            return end;
        }
    }
}

TreeEnd TreeRemoval::Remove(int parent, const std::string& name, UniqueFd folder,
                            const std::string& path) {
    // This comes before the subfolders because removing each of them is already a deletion in this
    // folder.
    MakeWritable(folder.get());
    // Failed here only when the folder cannot be listed: nothing more can be done in it.
    if (const TreeEnd end = RemoveSubfolders(folder.get(), path); end != TreeEnd::Removed) {
        return end;
    }
    const auto files = ListEntries(folder.get(), false);
    if (!files) {
        return LeftForError(path, errno);
    }
    for (const std::string& file : *files) {
        if (!host_.ProcessEvents()) {
            return TreeEnd::Stopped;
        }
        host_.AppendLogLine("del : " + path + "/" + file);
        // Without AT_REMOVEDIR this deletes a link itself and refuses a folder. The first failure
        // ends this folder: of files a, b and c with b failing, a is gone while b, c and the
        // folder stay.
        if (::unlinkat(folder.get(), file.c_str(), 0) != 0) {
            return LeftForError(path + "/" + file, errno);
        }
        if (!host_.ProcessEvents()) {
            return TreeEnd::Stopped;
        }
    }
    folder = UniqueFd();
    if (!host_.ProcessEvents()) {
        return TreeEnd::Stopped;
    }
    host_.AppendLogLine("*** rmdir : " + path);
    // Succeeds only on an empty folder, so one that still holds a passed-over subfolder or a newly
    // added file is logged as left.
    if (::unlinkat(parent, name.c_str(), AT_REMOVEDIR) != 0) {
        return LeftForError(path, errno);
    }
    // A stop at this point is reported as Stopped although the folder is already gone.
    return host_.ProcessEvents() ? TreeEnd::Removed : TreeEnd::Stopped;
}

}  // namespace

TreeEnd RemoveFolderTree(OpenedFolder folder, const std::string& path, RemovalHost& host) {
    // Without a mount to compare with, every subfolder counts as another file system.
    TreeRemoval removal(host, MountPlaceOf(folder.Folder.get()).value_or(MountPlace{}));
    // folder lives until this call returns, which keeps the parent's descriptor open for the final
    // rmdir; only the folder's own descriptor is handed over.
    return removal.Remove(folder.Parent.get(), folder.Name, std::move(folder.Folder), path);
}

TreeEnd RemoveFolderTree(std::string path, RemovalHost& host) {
    // Keeps double slashes out of the logged paths: "/a/b//" becomes "/a/b". A lone "/" is kept
    // and ends as NotFolder.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    OpenedFolder folder;
    switch (OpenFolderNoFollow(path, folder)) {
        case OpenEnd::Opened:
            return RemoveFolderTree(std::move(folder), path, host);
        case OpenEnd::Absent:
            return TreeEnd::Absent;
        case OpenEnd::Link:
            host.AppendLogLine("*** left : " + path + " (a symbolic link)");
            break;
        case OpenEnd::NotFolder:
            host.AppendLogLine("*** left : " + path + " (not a folder)");
            break;
        case OpenEnd::Failed:
            host.AppendLogLine("*** left : " + path + " (" + std::strerror(errno) + ")");
            break;
    }
    return host.ProcessEvents() ? TreeEnd::Failed : TreeEnd::Stopped;
}

}  // namespace ostrel
