#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

// An owned file descriptor, closed when it goes.
class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    ~UniqueFd();
    int get() const { return fd_; }
    int release();
    explicit operator bool() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

// What opening a folder found.
enum class OpenEnd { Opened, Absent, Link, NotFolder, Failed };

// A folder opened for removal, with the folder above it, through which it is removed by name.
struct OpenedFolder {
    UniqueFd Parent;
    UniqueFd Folder;
    std::string Name;
};

// Opens an absolute path one part at a time from "/", following no symbolic link at any part,
// so that a link anywhere in the path is reported instead of taken ("/" itself is NotFolder).
OpenEnd OpenFolderNoFollow(const std::string& path, OpenedFolder& out);

// Opens a folder inside an opened folder without following a link.
OpenEnd OpenChildFolder(int parent, const std::string& name, UniqueFd& out);

// The device and inode of an opened file.
struct FileIdentity {
    dev_t Device = 0;
    ino_t Inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
std::optional<FileIdentity> IdentityOf(int fd);

// Which mount an opened folder belongs to, and whether it is the root of one.
struct MountPlace {
    dev_t Device = 0;
    std::optional<std::uint64_t> MountId;  // where the kernel reports it
    bool IsMountRoot = false;
};
std::optional<MountPlace> MountPlaceOf(int fd);

// True when a folder inside `outer` lies on another mount: another device, another mount id,
// or the root of a bind mount of the same file system.
bool CrossesMount(const MountPlace& outer, const MountPlace& inner);

// The sorted names of an opened folder's entries that are (or are not) real folders, links
// counting as files; nothing when it cannot be listed.
std::optional<std::vector<std::string>> ListEntries(int folder, bool folders);

}  // namespace ostrel
