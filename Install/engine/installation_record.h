#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/folder_writes.h"
#include "engine/install_context.h"
#include "engine/uninstall_list_parse.h"

namespace ostrel {

// The uninstall list of an installation in progress and the folders it writes into. Every file
// and folder the installation makes is recorded in the list as it is made, and the list is
// rewritten (a new file renamed over the old) at once, so that a run killed at any point leaves
// a list that a retry and the removal can trust. Each item is recorded just before it takes its
// name, and taking the name never replaces what this product did not make (unless the user
// allowed it), so a recorded item is this product's or absent; a folder that was there before is
// never recorded. The installation folder itself is made under a temporary name with its first
// list inside and then renamed, so it never stands without a list. Items of the earlier
// installation of this product in this very folder count as its own.
class InstallationRecord {
  public:
    // earlier: the list of an earlier installation of this product in this folder, if any;
    // replaceable: full paths of existing files the user allowed to be replaced.
    InstallationRecord(const InstallContext& context, const std::optional<UninstallList>& earlier,
                       std::set<std::string> replaceable);

    // Makes the installation folder when it is absent (clearing the temporary folders an
    // interrupted run left beside it, and the folders above the default one), opens it without
    // following a link and clears the temporary list names an interrupted run left in it. False
    // when it cannot be opened.
    bool OpenInstallFolder();
    // Opens the folder of a shortcut root. The desktop folder is only opened; the startup folder
    // and the program group are made when absent (the folders above them too, not recorded).
    // False when the folder is absent or cannot be opened.
    bool OpenShortcutRoot(CreatedRoot root);
    // Makes (when absent) and opens a folder inside an open one, e.g. "skins" of the install root.
    bool OpenSubfolder(CreatedRoot root, const std::string& relative);

    // Makes the folder and the missing folders above it: standard folders of the account (the
    // menu, autostart and icon folders, the folder of the default installation folder), never
    // recorded, but taken away again with this run's items when they stay empty.
    void MakeMissingFolders(const std::filesystem::path& folder);

    // Writes a file under an open folder of a root and records it; Existed when something that
    // the installation may not replace is there, Failed (errno set) when it cannot be written.
    PlaceResult PlaceFile(CreatedRoot root, const std::string& relative, bool runnable,
                          const std::function<bool(int fd)>& fill);

    // The temporary names of these files left in the folder by an interrupted run are deleted.
    void ClearTemporaryNames(CreatedRoot root, const std::string& folder,
                             const std::vector<std::string>& names);

    // Writes the list as it stands; false when it cannot be written.
    bool WriteList();

    // Deletes the files and folders this run made, newest first, and leaves the list as the
    // earlier installation had it (none when there was none). Returns the paths it could not
    // delete.
    std::vector<std::string> RemoveThisRunsItems();

    // Full paths of existing files the user allowed to be replaced.
    void AllowReplacing(std::set<std::string> replaceable) {
        replaceable_ = std::move(replaceable);
    }

    // The standard folders this run made for the account, oldest first.
    const std::vector<std::string>& FoldersMadeAbove() const { return madeAbove_; }

    bool IsOwn(const CreatedItem& item) const;
    std::string FullPath(const CreatedItem& item) const;
    const UninstallList& List() const { return list_; }

  private:
    const FolderHandle* Folder(CreatedRoot root, const std::string& relative) const;
    bool RecordNew(const CreatedItem& item);
    // Makes the folder name in parent, recorded first; Existed (not recorded) when it was there.
    PlaceResult MakeRecordedFolder(int parent, const std::string& name, const CreatedItem& item);
    bool MakeInstallFolder();
    void Forget(const CreatedItem& item);

    const InstallContext& context_;
    UninstallList list_;
    std::vector<CreatedItem> earlier_;
    std::vector<CreatedItem> madeNow_;
    std::set<std::string> replaceable_;
    std::vector<std::string> madeAbove_;
    bool hadEarlierList_ = false;
    std::map<std::pair<CreatedRoot, std::string>, FolderHandle> folders_;
};

// The list of an earlier installation of this product in this very folder, if the folder holds one.
std::optional<UninstallList> EarlierOwnList(const InstallContext& context);

// The number of the first of lines 1 to 5 that would not read back as written (a control
// character, a line 1 that is not a plain name, a folder that is not a normal full path).
std::optional<int> UnrecordableLine(const UninstallList& list);

}  // namespace ostrel
