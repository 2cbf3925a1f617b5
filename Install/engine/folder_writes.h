#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace ostrel {

// An open folder: every file the installer writes is made relative to one, so that a link put in
// place of a folder after it was opened cannot carry the files elsewhere.
class FolderHandle {
  public:
    FolderHandle() = default;
    explicit FolderHandle(int fd) : fd_(fd) {}
    ~FolderHandle();
    FolderHandle(FolderHandle&& other) noexcept;
    FolderHandle& operator=(FolderHandle&& other) noexcept;
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }

  private:
    int fd_ = -1;
};

// Opens a folder by its full path; with followLastLink false, a link as the last part is refused.
FolderHandle OpenFolder(const std::string& path, bool followLastLink);
// Opens the folder name inside parent, never through a link.
FolderHandle OpenFolderAt(int parent, const std::string& name);

// How a folder or file came to be there.
enum class PlaceResult { Made, Existed, Failed };

// Creates the folder name inside parent (mode 0755 less the umask). Existed when anything of that
// name is there already.
PlaceResult MakeFolderAt(int parent, const std::string& name);

// The mode an installed file gets: 0755 for programs and desktop entries, 0644 for data, less the
// process's umask (fchmod itself ignores the umask).
mode_t InstalledFileMode(bool runnable);

// Writes a file as name inside folder: filled through fill(fd) under a fresh exclusive temporary
// name "." + name + ".XXXXXX", given its mode on the open descriptor, then renamed into place.
// beforeRename runs just before the rename and may refuse it (the write then fails). Unless
// mayReplace, an entry already at name is left alone and the result is Existed; with mayReplace
// it is replaced (a link as a link, never written through). errno tells why a write Failed.
PlaceResult PlaceFileAt(int folder, const std::string& name, mode_t mode, bool mayReplace,
                        const std::function<bool(int fd)>& fill,
                        const std::function<bool()>& beforeRename);

// Makes a fresh folder "." + name + ".XXXXXX" inside parent and returns its name ("" on failure).
std::string MakeTemporaryFolderAt(int parent, const std::string& name);

// Renames a folder inside parent, failing with EEXIST when anything has the new name.
bool RenameFolderNoReplace(int parent, const std::string& from, const std::string& to);

// Deletes the temporary folders an interrupted run left in parent for the folder name: folders of
// this user named "." + name + ".XXXXXX" that hold nothing but the given files (and their
// temporary names).
void RemoveTemporaryFoldersAt(int parent, const std::string& name,
                              const std::vector<std::string>& contents);

// True for a temporary name that PlaceFileAt makes for one of the given names.
bool IsTemporaryNameFor(const std::string& entry, const std::vector<std::string>& names);

// Deletes the temporary names that an interrupted run left in folder for the given names: plain
// files of this user named "." + name + ".XXXXXX".
void RemoveTemporaryNamesAt(int folder, const std::vector<std::string>& names);

// Copies the regular file at source (never a pipe or a device) into fd; false when it cannot be
// read or written.
bool CopyFileInto(const std::string& source, int fd);

// A test hook: with OSTREL_INSTALL_TEST_STOP_AT=N in the environment, the Nth call stops the
// process (SIGSTOP), so that a test can change the folders or kill the run at that very point.
// Called before and after every rename and folder creation of the installation.
void InstallStopPoint();

}  // namespace ostrel
