#include "removal/created_items_removal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <utility>

namespace ostrel {
namespace {

CreatedTree& ChildNamed(CreatedTree& node, const std::string& name) {
    for (CreatedTree& child : node.Children) {
        if (child.Name == name) {
            return child;
        }
    }
    return node.Children.emplace_back(CreatedTree{name, false, false, {}});
}

void SortChildren(CreatedTree& root) {
    std::vector<CreatedTree*> pending{&root};
    while (!pending.empty()) {
        CreatedTree* node = pending.back();
        pending.pop_back();
        std::sort(node->Children.begin(), node->Children.end(), [](const auto& a, const auto& b) {
            return a.IsFolder != b.IsFolder ? a.IsFolder : a.Name < b.Name;
        });
        for (CreatedTree& child : node->Children) {
            pending.push_back(&child);
        }
    }
}

// Deleting entries needs the write right on their folder; the owner may always give it back.
void MakeWritable(int folder) {
    struct stat info {};
    if (::fstat(folder, &info) == 0 && (info.st_mode & S_IRWXU) != S_IRWXU) {
        ::fchmod(folder, (info.st_mode & 07777) | S_IRWXU);
    }
}

// At most this many folders of the walk are held open; those above are opened again through
// ".." on the way back, and checked to be the same folders.
constexpr std::size_t kHeldFolders = 64;

class CreatedItemsRemoval {
  public:
    CreatedItemsRemoval(RemovalHost& host, const RootRules& rules, const MountPlace& start)
        : host_(host), rules_(rules), start_(start) {}

    TreeEnd Run(OpenedFolder root, const std::string& path, const CreatedTree& tree);

  private:
    struct Frame {
        const CreatedTree* Node = nullptr;
        UniqueFd Fd;
        std::optional<FileIdentity> Identity;
        std::size_t PathLength = 0;  // of its path, the start of path_
        std::size_t Next = 0;
        std::set<std::string> Reported;  // entries that already have a kept or left line
    };

    // Logs a line about what stays; false when the user ended the program.
    bool Stay(Frame& frame, const std::string& name, const std::string& word,
              const std::string& reason) {
        frame.Reported.insert(name);
        stays_ = true;
        host_.AppendLogLine("*** " + word + " : " + path_ + "/" + name + " (" + reason + ")");
        return host_.ProcessEvents();
    }
    bool Delete(Frame& frame, const std::string& name);
    bool Enter(Frame& frame, const CreatedTree& child);
    bool Finish();
    int ParentFd(std::size_t index);
    void Pop() {
        frames_.pop_back();
        path_.resize(frames_.empty() ? 0 : frames_.back().PathLength);
    }

    RemovalHost& host_;
    const RootRules& rules_;
    MountPlace start_;
    // The frames of the folders from the root down to the one being walked, whose path path_
    // is: one string for all, so that a deep walk takes room in proportion to its depth.
    std::vector<Frame> frames_;
    std::string path_;
    UniqueFd rootParent_;
    std::string rootName_;
    bool stays_ = false;
};

bool CreatedItemsRemoval::Delete(Frame& frame, const std::string& name) {
    struct stat info {};
    if (::fstatat(frame.Fd.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT || Stay(frame, name, "left", std::strerror(errno));
    }
    if (S_ISDIR(info.st_mode)) {
        return Stay(frame, name, "kept", "a folder, not the installed file");
    }
    if (!host_.ProcessEvents()) {
        return false;
    }
    if (rules_.LogDeletions) {
        host_.AppendLogLine("del : " + path_ + "/" + name);
    }
    if (::unlinkat(frame.Fd.get(), name.c_str(), 0) != 0) {
        return Stay(frame, name, "left", std::strerror(errno));
    }
    return host_.ProcessEvents();
}

bool CreatedItemsRemoval::Enter(Frame& frame, const CreatedTree& child) {
    UniqueFd fd;
    switch (OpenChildFolder(frame.Fd.get(), child.Name, fd)) {
        case OpenEnd::Absent:
            return true;
        case OpenEnd::Link:
            return Stay(frame, child.Name, "kept", "a symbolic link, not the installed folder");
        case OpenEnd::NotFolder:
            return Stay(frame, child.Name, "kept", "not the installed folder");
        case OpenEnd::Failed:
            return Stay(frame, child.Name, "left", std::strerror(errno));
        case OpenEnd::Opened:
            break;
    }
    const auto place = MountPlaceOf(fd.get());
    if (!place) {
        return Stay(frame, child.Name, "left", std::strerror(errno));
    }
    if (CrossesMount(start_, *place)) {
        return Stay(frame, child.Name, "left", "another file system is mounted there");
    }
    if (child.Listed) {
        MakeWritable(fd.get());
    }
    Frame next;
    next.Node = &child;
    next.Identity = IdentityOf(fd.get());
    next.Fd = std::move(fd);
    path_ += "/" + child.Name;
    next.PathLength = path_.size();
    frames_.push_back(std::move(next));
    if (frames_.size() > kHeldFolders) {
        frames_[frames_.size() - 1 - kHeldFolders].Fd = UniqueFd();
    }
    return true;
}

// The folder that holds frame index, opened again through ".." when it was let go.
int CreatedItemsRemoval::ParentFd(std::size_t index) {
    if (index == 0) {
        return rootParent_.get();
    }
    Frame& parent = frames_[index - 1];
    if (!parent.Fd) {
        UniqueFd above(::openat(frames_[index].Fd.get(), "..",
                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (above && parent.Identity && IdentityOf(above.get()) == parent.Identity) {
            parent.Fd = std::move(above);
        }
    }
    return parent.Fd.get();
}

// The frame on top has no more listed items to visit: its own files, then the folder itself.
bool CreatedItemsRemoval::Finish() {
    const std::size_t index = frames_.size() - 1;
    if (index > 0 && ParentFd(index) < 0) {
        // Someone moved a folder of the walk away: nothing above can be trusted any more.
        host_.AppendLogLine("*** left : " + path_.substr(0, frames_[index - 1].PathLength) +
                            " (moved during the removal)");
        stays_ = true;
        frames_.clear();
        return host_.ProcessEvents();
    }
    Frame& frame = frames_.back();
    if (index == 0 && rules_.IsOwnFile) {
        for (const std::string& name :
             ListEntries(frame.Fd.get(), false).value_or(std::vector<std::string>{})) {
            if (rules_.IsOwnFile(name) && !Delete(frame, name)) {
                return false;
            }
        }
    }
    if (!frame.Node->Listed) {
        Pop();  // a folder that was there before: not ours to remove
        return true;
    }
    auto entries = ListEntries(frame.Fd.get(), true);
    const auto files = ListEntries(frame.Fd.get(), false);
    const int parent = ParentFd(index);
    const std::string name = index == 0 ? rootName_ : frame.Node->Name;
    Frame* above = index == 0 ? nullptr : &frames_[index - 1];
    if (!entries || !files || parent < 0) {
        const std::string reason =
            parent < 0 ? "the folder above cannot be opened" : std::strerror(errno);
        host_.AppendLogLine("*** left : " + path_ + " (" + reason + ")");
        stays_ = true;
        if (above != nullptr) {
            above->Reported.insert(name);
        }
        Pop();
        return host_.ProcessEvents();
    }
    entries->insert(entries->end(), files->begin(), files->end());
    std::sort(entries->begin(), entries->end());
    if (!entries->empty()) {
        for (const std::string& entry : *entries) {
            if (!frame.Reported.count(entry) && !Stay(frame, entry, "kept", "not installed")) {
                return false;
            }
        }
        host_.AppendLogLine("*** kept : " + path_ + " (not empty)");
        if (above != nullptr) {
            above->Reported.insert(name);
        }
        Pop();
        return host_.ProcessEvents();
    }
    const std::string path = path_;
    Pop();  // closes the folder before it goes
    if (!host_.ProcessEvents()) {
        return false;
    }
    if (rules_.LogDeletions) {
        host_.AppendLogLine("*** rmdir : " + path);
    }
    if (::unlinkat(parent, name.c_str(), AT_REMOVEDIR) != 0) {
        const int error = errno;
        stays_ = true;
        host_.AppendLogLine("*** left : " + path + " (" + std::strerror(error) + ")");
        if (above != nullptr) {
            above->Reported.insert(name);
        }
    }
    return host_.ProcessEvents();
}

TreeEnd CreatedItemsRemoval::Run(OpenedFolder root, const std::string& path,
                                 const CreatedTree& tree) {
    rootParent_ = std::move(root.Parent);
    rootName_ = root.Name;
    if (tree.Listed) {
        MakeWritable(root.Folder.get());
    }
    Frame first;
    first.Node = &tree;
    first.Identity = IdentityOf(root.Folder.get());
    first.Fd = std::move(root.Folder);
    path_ = path;
    first.PathLength = path_.size();
    frames_.push_back(std::move(first));
    while (!frames_.empty()) {
        Frame& frame = frames_.back();
        bool going = true;
        if (frame.Next < frame.Node->Children.size()) {
            const CreatedTree& child = frame.Node->Children[frame.Next++];
            if (child.IsFolder) {
                going = Enter(frame, child);
            } else if (const auto reason = rules_.KeepListed
                                               ? rules_.KeepListed(frame.Fd.get(), child.Name)
                                               : std::nullopt) {
                going = Stay(frame, child.Name, "kept", *reason);
            } else {
                going = Delete(frame, child.Name);
            }
        } else {
            going = Finish();
        }
        if (!going) {
            return TreeEnd::Stopped;
        }
    }
    return stays_ ? TreeEnd::Stays : TreeEnd::Removed;
}

}  // namespace

CreatedTree MakeCreatedTree(const std::vector<CreatedItem>& items, CreatedRoot root) {
    CreatedTree tree{".", false, true, {}};
    for (const CreatedItem& item : items) {
        // The list reader accepts only normal paths; nothing else may lead the walk anywhere.
        if (item.Root != root || !IsNormalRelativePath(item.RelativePath)) {
            continue;
        }
        CreatedTree* node = &tree;
        if (item.RelativePath != ".") {
            std::size_t start = 0;
            for (;;) {
                const std::size_t end = item.RelativePath.find('/', start);
                node = &ChildNamed(*node, item.RelativePath.substr(start, end - start));
                if (end == std::string::npos) {
                    break;
                }
                node->IsFolder = true;  // the way to a listed item
                start = end + 1;
            }
        }
        node->Listed = true;
        node->IsFolder = node->IsFolder || item.IsFolder || !node->Children.empty();
    }
    SortChildren(tree);
    return tree;
}

TreeEnd RemoveCreatedItems(OpenedFolder root, const std::string& path, const CreatedTree& tree,
                           const RootRules& rules, RemovalHost& host) {
    // Without a mount to compare with, every subfolder counts as another file system.
    CreatedItemsRemoval removal(host, rules,
                                MountPlaceOf(root.Folder.get()).value_or(MountPlace{}));
    return removal.Run(std::move(root), path, tree);
}

}  // namespace ostrel
