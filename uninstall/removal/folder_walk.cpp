/*
 * Opens, identifies and lists folders by descriptor, so that removal keeps hold of the same folder
 * even when its path is renamed or replaced meanwhile. An absolute path is walked from "/" with
 * one openat per part, each relative to the descriptor before it, and the caller gets the last
 * folder together with its parent. The identity and mount queries work on such descriptors and
 * report failure as an empty optional.
 */
#include "removal/folder_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace ostrel {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        // The previous descriptor moves into old and is closed at the end of this block; other is
        // left at -1.
        UniqueFd old(std::exchange(fd_, other.release()));
    }
    return *this;
}

UniqueFd::~UniqueFd() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

int UniqueFd::release() {
    return std::exchange(fd_, -1);
}

namespace {

// A link can fail to open with the same error as a plain file, so the entry itself is examined
// without following it. A real folder that would not open, for want of rights for instance, is
// Failed.
OpenEnd WhyNotOpened(int parent, const std::string& name, int error) {
    if (error == ENOENT) {
        return OpenEnd::Absent;
    }
    struct stat info {};
    if (::fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? OpenEnd::Absent : OpenEnd::Failed;
    }
    if (S_ISLNK(info.st_mode)) {
        return OpenEnd::Link;
    }
    return S_ISDIR(info.st_mode) ? OpenEnd::Failed : OpenEnd::NotFolder;
}

// O_PATH needs no read right on the folders above, only the right to pass through them.
OpenEnd OpenPart(int parent, const std::string& name, int flags, UniqueFd& out) {
    // O_NOFOLLOW guards the last component only, so name has to be a single part without a slash.
    out = UniqueFd(::openat(parent, name.c_str(), flags | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    return out ? OpenEnd::Opened : WhyNotOpened(parent, name, errno);
}

}  // namespace

OpenEnd OpenChildFolder(int parent, const std::string& name, UniqueFd& out) {
    return OpenPart(parent, name, O_RDONLY, out);
}

OpenEnd OpenFolderNoFollow(const std::string& path, OpenedFolder& out) {
    if (path.empty() || path.front() != '/') {
        return OpenEnd::Failed;
    }
    std::vector<std::string> parts;
    // Empty parts are skipped: "/a//b/" gives "a" from 1 to 2, nothing at 3, then "b" from 4 to 5,
    // and start = 6 ends the loop.
    for (std::size_t start = 1; start < path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start) {
            parts.push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    if (parts.empty()) {
        return OpenEnd::NotFolder;
    }
    UniqueFd current(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!current) {
        return OpenEnd::Failed;
    }
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        UniqueFd next;
        if (const OpenEnd end = OpenPart(current.get(), parts[i], O_PATH, next);
            end != OpenEnd::Opened) {
            return end;
        }
        current = std::move(next);
    }
    UniqueFd folder;
    // The last part is opened for reading, unlike those above it, because its entries will be
    // listed.
    if (const OpenEnd end = OpenPart(current.get(), parts.back(), O_RDONLY, folder);
        end != OpenEnd::Opened) {
        return end;
    }
    // Written on success only, so with any other result the caller's out is unchanged.
    out.Parent = std::move(current);
    out.Folder = std::move(folder);
    out.Name = parts.back();
    return OpenEnd::Opened;
}

std::optional<FileIdentity> IdentityOf(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return std::nullopt;
    }
    return FileIdentity{info.st_dev, info.st_ino};
}

std::optional<MountPlace> MountPlaceOf(int fd) {
    struct statx info {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_MNT_ID,
                &info) != 0) {
        return std::nullopt;
    }
    MountPlace place;
    place.Device = makedev(info.stx_dev_major, info.stx_dev_minor);
    // stx_mask tells whether the kernel filled in the id; without that bit MountId stays empty and
    // CrossesMount leaves the ids out of its comparison.
    if ((info.stx_mask & STATX_MNT_ID) != 0) {
        place.MountId = info.stx_mnt_id;
    }
    place.IsMountRoot = (info.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 &&
                        (info.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    return place;
}

bool CrossesMount(const MountPlace& outer, const MountPlace& inner) {
    return inner.IsMountRoot || inner.Device != outer.Device ||
           (outer.MountId && inner.MountId && *outer.MountId != *inner.MountId);
}

std::optional<std::vector<std::string>> ListEntries(int folder, bool folders) {
    // The listing gets a descriptor of its own; it shares the read position, hence the rewind.
    UniqueFd copy(::dup(folder));
    DIR* listing = copy ? ::fdopendir(copy.get()) : nullptr;
    if (listing == nullptr) {
        return std::nullopt;
    }
    copy.release();  // the listing owns it now
    ::rewinddir(listing);
    std::vector<std::string> names;
    for (;;) {
        // readdir returns null both at the end and on an error, and only errno tells them apart,
        // so it is cleared before each call.
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr) {
            break;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        bool isFolder = entry->d_type == DT_DIR;
        // Some file systems do not report the type, so the entry is asked itself; one that cannot
        // be examined counts as a file.
        if (entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            isFolder = ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                       S_ISDIR(info.st_mode);
        }
        if (isFolder == folders) {
            names.push_back(name);
        }
    }
    const bool failed = errno != 0;
    ::closedir(listing);
    if (failed) {
        return std::nullopt;
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace ostrel
