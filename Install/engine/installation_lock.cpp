/*
 * Keeps two runs from changing one installation folder at once, through a non-blocking flock on a
 * hidden file beside that folder. Take checks and opens the parent folder, then works relative to
 * that descriptor, trying again until it has locked the file that bears the name or the wait is
 * over. Release deletes the name before it closes the file, and Take allows for that by comparing
 * device and inode once it has the lock. The object owns both descriptors, but fd_ alone tells
 * whether the lock is held.
 */
#include "engine/installation_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>
#include <utility>

#include "common/folder_trust.h"
#include "common/replace_file.h"
#include "common/text_file.h"

namespace fs = std::filesystem;

namespace ostrel {
namespace {

constexpr std::size_t kMaxHolderText = 200;

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Who holds the lock, as its holder wrote it; control characters are not shown.
std::string HolderOf(int fd) {
    std::string text(kMaxHolderText, '\0');
    const ssize_t got = ::pread(fd, text.data(), text.size(), 0);
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    // A waiter can read between the moment the holder locks the file and the moment it writes its
    // name, so an empty text is an ordinary case, as is a failed read.
    if (text.empty() || HasControlCharacter(text)) {
        return "another run";
    }
    return text;
}

}  // namespace

InstallationLock::~InstallationLock() {
    Release();
}

InstallationLock::InstallationLock(InstallationLock&& other) noexcept
    : parent_(std::exchange(other.parent_, -1)),
      fd_(std::exchange(other.fd_, -1)),
      name_(std::move(other.name_)) {}

InstallationLock& InstallationLock::operator=(InstallationLock&& other) noexcept {
    // Moving a lock onto itself must not release it; any other lock held here is let go before the
    // new one is taken over.
    if (this != &other) {
        Release();
        parent_ = std::exchange(other.parent_, -1);
        fd_ = std::exchange(other.fd_, -1);
        name_ = std::move(other.name_);
    }
    return *this;
}

void InstallationLock::Release() {
    if (fd_ >= 0) {
        // Removed while still held, so that no waiter locks a file that is no longer there
        // without seeing it (it checks the name again once it holds the lock).
        struct stat held {
        }, named{};
        // The name is deleted only while it still leads to the locked file, so a different file
        // that has taken the name since is left alone.
        if (::fstat(fd_, &held) == 0 &&
            ::fstatat(parent_, name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            SameFile(held, named)) {
            ::unlinkat(parent_, name_.c_str(), 0);
        }
        ::close(fd_);
        fd_ = -1;
    }
    if (parent_ >= 0) {
        ::close(parent_);
        parent_ = -1;
    }
}

InstallationLock InstallationLock::Take(const std::string& installFolder,
                                        const std::string& program, std::chrono::milliseconds wait,
                                        std::string& refusal) {
    InstallationLock lock;
    // For "/opt/ostrel" the parent is "/opt" and the lock file "/opt/.ostrel.lock"; it lies
    // outside the installation folder, so it can be held before that folder is made and after it
    // is removed.
    const fs::path folder = fs::path(installFolder).lexically_normal();
    const std::string parentPath = folder.parent_path().string();
    lock.name_ = "." + folder.filename().string() + ".lock";
    const FolderTrust trust = CheckFolderTrust(parentPath);
    if (trust.Refusal || !trust.FirstMissing.empty()) {
        refusal = "the lock of " + installFolder + " cannot be taken: " +
                  (trust.Refusal ? *trust.Refusal : trust.FirstMissing + " does not exist");
        return lock;
    }
    // The check above went by path; the folder actually opened is judged again through its
    // descriptor, in case the path led elsewhere in between.
    lock.parent_ = ::open(parentPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const auto refusedParent =
        lock.parent_ < 0 ? std::optional<std::string>(parentPath + ": " + std::strerror(errno))
                         : OpenedFolderRefusal(lock.parent_, parentPath);
    if (refusedParent) {
        refusal = "the lock of " + installFolder + " cannot be taken: " + *refusedParent;
        return lock;
    }
    const std::string lockPath = parentPath + "/" + lock.name_;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // No O_EXCL, since the file of a present holder must be opened too. O_NOFOLLOW makes a
        // link under this name fail.
        const int fd =
            ::openat(lock.parent_, lock.name_.c_str(),
                     O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
        struct stat info {};
        // The file is truncated further down, so it must be a plain file of this user with no
        // second name: through a hard link another file would be emptied.
        if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::geteuid() || info.st_nlink != 1) {
            refusal = "the lock " + lockPath + " cannot be used: " +
                      (fd < 0 ? std::string(std::strerror(errno))
                              : std::string("it is not a lock file of this user"));
            if (fd >= 0) {
                ::close(fd);
            }
            return lock;
        }
        // Polled rather than waited for, so that the deadline is seen. Every round opens the name
        // anew, because a holder that ended has deleted the file opened before; even with a wait
        // of zero one attempt is made.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            struct stat named {};
            // The holder before removed the file as it let go: lock the one that has the name.
            if (::fstatat(lock.parent_, lock.name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                SameFile(info, named)) {
                const std::string holder =
                    program + " (process " + std::to_string(::getpid()) + ")";
                // Emptied first, as a killed run may have left a longer text whose end would
                // otherwise remain.
                if (::ftruncate(fd, 0) != 0 ||
                    !WriteAllToDescriptor(fd, holder.data(), holder.size())) {
                    // The lock holds all the same; only the name of its holder is missing.
                }
                lock.fd_ = fd;
                return lock;
            }
        } else if (std::chrono::steady_clock::now() >= deadline) {
            refusal =
                HolderOf(fd) + " is changing " + installFolder + "; try again once it has ended";
            ::close(fd);
            return lock;
        }
        ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

}  // namespace ostrel
