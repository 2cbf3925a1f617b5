/*
 * Keeps the uninstall list on disk one step ahead of the installation: an item enters list_ and
 * madeNow_, the list is rewritten, and then the item takes its name; when that fails, Forget takes
 * the entry out again. Open folders are kept in folders_ by root and relative path, and files are
 * placed relative to them. OpenInstallFolder therefore comes first, since WriteList needs that
 * handle, then the shortcut roots and subfolders, each parent before its child, and then their
 * files. RemoveThisRunsItems undoes madeNow_ backwards and puts the earlier list back.
 */
#include "engine/installation_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "common/replace_file.h"
#include "engine/file_operations.h"
#include "engine/uninstall_list.h"

namespace fs = std::filesystem;

namespace ostrel {
namespace {

// "skins/blue.osk" is the name "blue.osk" in the folder "skins"; "Ostrel" lies in ".".
std::pair<std::string, std::string> SplitRelative(const std::string& relative) {
    // Split at the last slash, so "skins/dark/a.png" gives "skins/dark", the very key under which
    // OpenSubfolder keeps that folder; "." is the key of a root itself.
    const std::size_t slash = relative.rfind('/');
    if (slash == std::string::npos) {
        return {".", relative};
    }
    return {relative.substr(0, slash), relative.substr(slash + 1)};
}

bool Contains(const std::vector<CreatedItem>& items, const CreatedItem& item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

}  // namespace

std::optional<UninstallList> EarlierOwnList(const InstallContext& context) {
    const UninstallListParse earlier =
        ReadUninstallList(fs::path(context.InstallPath) / kUninstallListName);
    // The folder must match as well as the product: a list that came along with a moved or copied
    // folder names its old place, and its items would otherwise pass IsOwn and be replaced without
    // asking.
    if (!earlier.List || earlier.List->ProductName != context.ProductName ||
        earlier.List->InstallFolder != context.InstallPath) {
        return std::nullopt;
    }
    return earlier.List;
}

std::optional<int> UnrecordableLine(const UninstallList& list) {
    if (!IsPlainName(list.ProductName)) {
        return 1;
    }
    const std::string* folders[] = {&list.InstallFolder, &list.DesktopFolder,
                                    &list.ProgramGroupFolder, &list.StartupFolder};
    for (int i = 0; i < 4; ++i) {
        if (!folders[i]->empty() && !IsNormalAbsolutePath(*folders[i])) {
            return i + 2;
        }
    }
    return std::nullopt;
}

// The context is kept by reference and must outlive the record. Nothing is written here; the list
// starts with the items kept from the earlier one and reaches the disk with the first WriteList.
InstallationRecord::InstallationRecord(const InstallContext& context,
                                       const std::optional<UninstallList>& earlier,
                                       std::set<std::string> replaceable)
    : context_(context), replaceable_(std::move(replaceable)) {
    list_ = UninstallList{context.ProductName,        context.InstallPath,   context.DesktopFolder,
                          context.ProgramGroupFolder, context.StartupFolder, {}};
    if (earlier) {
        hadEarlierList_ = true;
        // Items under a folder that the list now names differently are no longer where it says.
        for (const CreatedItem& item : earlier->Created) {
            // If the earlier list had its desktop folder elsewhere, its desktop items are dropped
            // while those of the unchanged roots stay. Duplicates are dropped too.
            if (RootFolder(*earlier, item.Root) == RootFolder(list_, item.Root) &&
                !Contains(earlier_, item)) {
                earlier_.push_back(item);
            }
        }
    }
    list_.Created = earlier_;
}

bool InstallationRecord::IsOwn(const CreatedItem& item) const {
    return Contains(earlier_, item) || Contains(madeNow_, item);
}

// PlaceFile looks this text up in replaceable_, so the paths the user allowed must be spelled in
// exactly this way: root, one slash, relative path.
std::string InstallationRecord::FullPath(const CreatedItem& item) const {
    const std::string& root = RootFolder(list_, item.Root);
    return item.RelativePath == "." ? root : root + "/" + item.RelativePath;
}

const FolderHandle* InstallationRecord::Folder(CreatedRoot root,
                                               const std::string& relative) const {
    // The pointer leads into the map and stays good while other folders are added, until this
    // entry is erased. A handle that failed to open counts as no folder.
    const auto found = folders_.find({root, relative});
    return found != folders_.end() && found->second.IsOpen() ? &found->second : nullptr;
}

bool InstallationRecord::WriteList() {
    const FolderHandle* folder = Folder(CreatedRoot::Install, ".");
    if (folder == nullptr) {
        errno = ENOENT;
        return false;
    }
    const std::string text = FormatUninstallList(list_);
    // The list may replace itself and is no item of its own, hence the true and the hook that
    // records nothing.
    return PlaceFileAt(
               folder->Fd(), kUninstallListName, InstalledFileMode(false), true,
               [&](int fd) { return WriteAllToDescriptor(fd, text.data(), text.size()); },
               [] { return true; }) == PlaceResult::Made;
}

bool InstallationRecord::RecordNew(const CreatedItem& item) {
    // An item already listed, such as one of the earlier installation, does not enter madeNow_, so
    // undoing this run leaves it in place.
    if (Contains(list_.Created, item)) {
        return true;
    }
    // When the list cannot be written the item stays in both vectors; the callers answer a failure
    // with Forget.
    list_.Created.push_back(item);
    madeNow_.push_back(item);
    return WriteList();
}

void InstallationRecord::Forget(const CreatedItem& item) {
    // An item of the earlier installation stays listed even when replacing it failed, because its
    // old file may still be there.
    if (!Contains(madeNow_, item)) {
        return;
    }
    std::erase(madeNow_, item);
    std::erase(list_.Created, item);
    // The caller reports why the item itself failed, and writing the list could overwrite that
    // errno.
    const int savedErrno = errno;
    WriteList();
    errno = savedErrno;
}

void InstallationRecord::ClearTemporaryNames(CreatedRoot root, const std::string& folder,
                                             const std::vector<std::string>& names) {
    if (const FolderHandle* handle = Folder(root, folder)) {
        RemoveTemporaryNamesAt(handle->Fd(), names);
    }
}

PlaceResult InstallationRecord::MakeRecordedFolder(int parent, const std::string& name,
                                                   const CreatedItem& item) {
    struct stat info {};
    // Looked up before recording, so that a folder that was there never enters the list, not even
    // for a moment. Anything under the name counts as Existed, a file too; opening it as a folder
    // is left to the caller.
    if (::fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        return PlaceResult::Existed;
    }
    if (!RecordNew(item)) {
        Forget(item);
        return PlaceResult::Failed;
    }
    const PlaceResult made = MakeFolderAt(parent, name);
    if (made != PlaceResult::Made) {
        // Made by someone else just now: not this installation's.
        Forget(item);
    }
    return made;
}

bool InstallationRecord::MakeInstallFolder() {
    const fs::path path = context_.InstallPath;
    const std::string name = path.filename().string();
    const FolderHandle parent = OpenFolder(path.parent_path().string(), true);
    if (!parent.IsOpen() || name.empty()) {
        return false;
    }
    RemoveTemporaryFoldersAt(parent.Fd(), name, {kUninstallListName});
    const std::string temporary = MakeTemporaryFolderAt(parent.Fd(), name);
    if (temporary.empty()) {
        return false;
    }
    // The handle belongs to the folder and not to its name, so it stays good after the rename
    // below.
    folders_[{CreatedRoot::Install, "."}] = OpenFolderAt(parent.Fd(), temporary);
    const CreatedItem self{true, CreatedRoot::Install, "."};
    // Put in front, so the folder comes before its contents in the list even if items were taken
    // over from an earlier one.
    list_.Created.insert(list_.Created.begin(), self);
    madeNow_.push_back(self);
    const bool listed = WriteList();
    InstallStopPoint();
    if (listed && RenameFolderNoReplace(parent.Fd(), temporary, name)) {
        InstallStopPoint();
        return true;
    }
    // Someone else made the folder meanwhile, or the list could not be written.
    const int savedErrno = errno;
    if (const FolderHandle* folder = Folder(CreatedRoot::Install, ".")) {
        ::unlinkat(folder->Fd(), kUninstallListName, 0);
    }
    ::unlinkat(parent.Fd(), temporary.c_str(), AT_REMOVEDIR);
    folders_.erase({CreatedRoot::Install, "."});
    std::erase(madeNow_, self);
    std::erase(list_.Created, self);
    errno = savedErrno;
    // With EEXIST somebody else's folder now has the name: true lets OpenInstallFolder go on and
    // open it as one that was there before, not recorded as made here.
    return savedErrno == EEXIST;
}

// Climbs until something exists, then makes the levels from the top down: with only "/home/u"
// present, "/home/u/a/b" makes "a" and then "b". madeAbove_ keeps that order so that the removal
// can go backwards. A failure ends it silently; the callers here notice when they open the folder.
void InstallationRecord::MakeMissingFolders(const fs::path& folder) {
    std::vector<fs::path> missing;
    for (fs::path level = folder;
         !level.empty() && level != level.root_path() && !AnythingExists(level);
         level = level.parent_path()) {
        missing.push_back(level);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0755) != 0) {
            return;
        }
        madeAbove_.push_back(it->string());
    }
}

bool InstallationRecord::OpenInstallFolder() {
    if (IsDefaultInstallPath(context_.InstallPath)) {
        MakeMissingFolders(fs::path(context_.InstallPath).parent_path());
    }
    if (!AnythingExists(context_.InstallPath) && !MakeInstallFolder()) {
        return false;
    }
    // Already open when MakeInstallFolder made it; otherwise the folder was there before, or
    // someone made it meanwhile.
    if (Folder(CreatedRoot::Install, ".") == nullptr) {
        FolderHandle folder = OpenFolder(context_.InstallPath, false);
        if (!folder.IsOpen()) {
            return false;
        }
        folders_[{CreatedRoot::Install, "."}] = std::move(folder);
    }
    ClearTemporaryNames(CreatedRoot::Install, ".", {kUninstallListName});
    return true;
}

bool InstallationRecord::OpenShortcutRoot(CreatedRoot root) {
    const fs::path path = RootFolder(list_, root);
    // An empty path means that this kind of shortcut has no folder in the list.
    if (path.empty()) {
        return false;
    }
    if (root == CreatedRoot::Startup) {
        // The autostart folder is the desktop's own, shared by every program that starts with
        // the session: made when missing, never recorded, so that the removal never counts
        // another program's entry in it as something of ours that stays.
        MakeMissingFolders(path);
    } else if (root == CreatedRoot::ProgramGroup) {
        // The folders above are the desktop's own (the menu folder of a fresh account): made
        // when missing, never recorded.
        MakeMissingFolders(path.parent_path());
        const FolderHandle parent = OpenFolder(path.parent_path().string(), true);
        // Only Failed ends here: a group folder that exists already, as after an earlier
        // installation, is used as it is and not newly recorded.
        if (!parent.IsOpen() ||
            MakeRecordedFolder(parent.Fd(), path.filename().string(),
                               CreatedItem{true, root, "."}) == PlaceResult::Failed) {
            return false;
        }
    }
    // The user's own desktop and autostart folders may be links; the group is ours and is not.
    FolderHandle folder = OpenFolder(path.string(), root != CreatedRoot::ProgramGroup);
    if (!folder.IsOpen()) {
        return false;
    }
    folders_[{root, "."}] = std::move(folder);
    return true;
}

bool InstallationRecord::OpenSubfolder(CreatedRoot root, const std::string& relative) {
    const auto [parent, name] = SplitRelative(relative);
    // The parent must have been opened before: "skins/dark" needs "skins", and "skins" needs the
    // root.
    const FolderHandle* parentFolder = Folder(root, parent);
    if (parentFolder == nullptr ||
        MakeRecordedFolder(parentFolder->Fd(), name, CreatedItem{true, root, relative}) ==
            PlaceResult::Failed) {
        return false;
    }
    FolderHandle folder = OpenFolderAt(parentFolder->Fd(), name);
    if (!folder.IsOpen()) {
        return false;
    }
    folders_[{root, relative}] = std::move(folder);
    return true;
}

PlaceResult InstallationRecord::PlaceFile(CreatedRoot root, const std::string& relative,
                                          bool runnable, const std::function<bool(int fd)>& fill) {
    const auto [folderPath, name] = SplitRelative(relative);
    const FolderHandle* folder = Folder(root, folderPath);
    if (folder == nullptr) {
        errno = ENOENT;
        return PlaceResult::Failed;
    }
    const CreatedItem item{false, root, relative};
    // A file from the earlier list is replaced without asking, while a stranger's file of the same
    // name gives Existed unless its full path was allowed.
    const bool mayReplace = IsOwn(item) || replaceable_.count(FullPath(item)) > 0;
    const PlaceResult placed = PlaceFileAt(folder->Fd(), name, InstalledFileMode(runnable),
                                           mayReplace, fill, [&] { return RecordNew(item); });
    // Does nothing when the placing ended before the item was recorded.
    if (placed != PlaceResult::Made) {
        Forget(item);
    }
    return placed;
}

std::vector<std::string> InstallationRecord::RemoveThisRunsItems() {
    std::vector<std::string> left;
    bool installFolderMadeNow = false;
    // Newest first, so that "skins/blue.osk" is gone before "skins" is removed. Files of the
    // earlier installation that this run replaced are not in madeNow_ and stay with their new
    // contents.
    for (auto it = madeNow_.rbegin(); it != madeNow_.rend(); ++it) {
        const CreatedItem& item = *it;
        if (item.RelativePath == ".") {
            if (item.Root == CreatedRoot::Install) {
                installFolderMadeNow = true;
                continue;  // after the list, below
            }
            folders_.erase({item.Root, "."});
            // Removed by its full path, as no handle to the folder above is kept. A folder that
            // holds anything else is not empty, so it stays and is reported.
            if (::rmdir(FullPath(item).c_str()) != 0) {
                left.push_back(FullPath(item) + " (" + std::strerror(errno) + ")");
            }
            continue;
        }
        const auto [folderPath, name] = SplitRelative(item.RelativePath);
        const FolderHandle* folder = Folder(item.Root, folderPath);
        if (folder == nullptr ||
            ::unlinkat(folder->Fd(), name.c_str(), item.IsFolder ? AT_REMOVEDIR : 0) != 0) {
            left.push_back(FullPath(item) + " (" +
                           std::strerror(folder == nullptr ? ENOENT : errno) + ")");
        }
    }
    madeNow_.clear();
    // Set back before WriteList, which writes whatever list_ holds.
    list_.Created = earlier_;
    if (hadEarlierList_) {
        if (!WriteList()) {
            left.push_back(context_.InstallPath + "/" + kUninstallListName + " (" +
                           std::strerror(errno) + ")");
        }
    } else {
        // The list lies inside the installation folder, so it has to go before the folder can be
        // removed.
        if (const FolderHandle* folder = Folder(CreatedRoot::Install, ".")) {
            ::unlinkat(folder->Fd(), kUninstallListName, 0);
        }
        folders_.clear();
        if (installFolderMadeNow && ::rmdir(context_.InstallPath.c_str()) != 0) {
            left.push_back(context_.InstallPath + " (" + std::strerror(errno) + ")");
        }
    }
    // Kept when something else has been put there meanwhile.
    for (auto it = madeAbove_.rbegin(); it != madeAbove_.rend(); ++it) {
        ::rmdir(it->c_str());
    }
    madeAbove_.clear();
    return left;
}

}  // namespace ostrel
