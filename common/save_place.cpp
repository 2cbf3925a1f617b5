#include "common/save_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <utility>

namespace ostrel {
namespace {

namespace fs = std::filesystem;

bool OwnedBy(const struct stat& info, uid_t user) {
    return info.st_uid == user;
}

// The text of the link opened as fd itself; empty when it cannot be read whole.
std::string LinkText(int linkFd) {
    std::string text(PATH_MAX, '\0');
    const ssize_t got = ::readlinkat(linkFd, "", text.data(), text.size());
    if (got <= 0 || static_cast<std::size_t>(got) >= text.size()) {
        return {};
    }
    text.resize(static_cast<std::size_t>(got));
    return text;
}

// The target's folder, opened from the link's folder as a link's text is read, when it and the
// regular file named in it belong to the user; -1 otherwise.
int OpenOwnTargetFolder(int linkFolder, const fs::path& target, uid_t user) {
    const std::string name = target.filename().string();
    if (name.empty() || name == "." || name == "..") {
        return -1;
    }
    const fs::path folder = target.parent_path();
    const int fd = ::openat(linkFolder, folder.empty() ? "." : folder.c_str(),
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    struct stat folderInfo {};
    struct stat fileInfo {};
    if (::fstat(fd, &folderInfo) == 0 && OwnedBy(folderInfo, user) &&
        ::fstatat(fd, name.c_str(), &fileInfo, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(fileInfo.st_mode) && OwnedBy(fileInfo, user)) {
        return fd;
    }
    ::close(fd);
    return -1;
}

}  // namespace

SavePlace::SavePlace(SavePlace&& other) noexcept
    : folder_(std::exchange(other.folder_, -1)),
      name_(std::move(other.name_)),
      folderPath_(std::move(other.folderPath_)),
      linkRefused_(other.linkRefused_) {}

SavePlace& SavePlace::operator=(SavePlace&& other) noexcept {
    if (this != &other) {
        if (folder_ >= 0) {
            ::close(folder_);
        }
        folder_ = std::exchange(other.folder_, -1);
        name_ = std::move(other.name_);
        folderPath_ = std::move(other.folderPath_);
        linkRefused_ = other.linkRefused_;
    }
    return *this;
}

SavePlace::~SavePlace() {
    if (folder_ >= 0) {
        ::close(folder_);
    }
}

bool SavePlace::Find(const fs::path& path, SavePlace& place) {
    place = SavePlace();
    place.folderPath_ = path.parent_path();
    place.name_ = path.filename().string();
    place.folder_ = ::open(place.folderPath_.empty() ? "." : place.folderPath_.c_str(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (place.folder_ < 0) {
        return false;
    }
    // The link itself, never what it points to: its owner and its text come from this one
    // descriptor.
    const int link = ::openat(place.folder_, place.name_.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (link < 0) {
        return true;  // nothing there yet: the file is made at the name
    }
    struct stat linkInfo {};
    struct stat folderInfo {};
    const bool isLink = ::fstat(link, &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode);
    if (!isLink) {
        ::close(link);
        return true;
    }
    const uid_t user = ::geteuid();
    const std::string text = LinkText(link);
    ::close(link);
    int targetFolder = -1;
    if (OwnedBy(linkInfo, user) && ::fstat(place.folder_, &folderInfo) == 0 &&
        OwnedBy(folderInfo, user) && !text.empty()) {
        targetFolder = OpenOwnTargetFolder(place.folder_, text, user);
    }
    if (targetFolder < 0) {
        place.linkRefused_ = true;
        return true;
    }
    const fs::path target(text);
    ::close(place.folder_);
    place.folder_ = targetFolder;
    place.name_ = target.filename().string();
    place.folderPath_ =
        target.is_absolute() ? target.parent_path() : place.folderPath_ / target.parent_path();
    return true;
}

}  // namespace ostrel
