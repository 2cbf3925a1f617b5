/*
 * Creates, fills, renames and removes entries relative to open folder descriptors. PlaceFileAt
 * writes under a name from TemporaryName and renames only when the content is complete, so a
 * half-written file does not appear under the final name. An interrupted run can leave such
 * temporary names behind; IsTemporaryNameFor recognises them by their form, and the two removal
 * functions delete them once IsOwnEntry has confirmed type and owner. InstallStopPoint marks the
 * places where a test can halt the process between these steps.
 */
#include "engine/folder_writes.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <utility>

#include "common/replace_file.h"

namespace ostrel {
namespace {

// TemporaryName builds names from these two constants and IsTemporaryNameFor tests against them,
// so after a change to either, leftovers of earlier runs may no longer be recognised.
constexpr std::size_t kSuffixLength = 6;
constexpr std::string_view kSuffixCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string TemporaryName(const std::string& name) {
    static std::mt19937_64 random{std::random_device{}()};
    std::string temporary = "." + name + ".";
    // Both bounds are inclusive: the 62 characters give the indexes 0 to 61.
    std::uniform_int_distribution<std::size_t> pick(0, kSuffixCharacters.size() - 1);
    for (std::size_t i = 0; i < kSuffixLength; ++i) {
        temporary += kSuffixCharacters[pick(random)];
    }
    return temporary;
}

// A rename that fails with EEXIST instead of replacing what has the new name.
int RenameNoReplace(int folder, const char* from, const char* to) {
    return ::renameat2(folder, from, folder, to, RENAME_NOREPLACE);
}

std::vector<std::string> EntriesAt(int folder,
                                   const std::function<bool(const std::string&)>& keep) {
    std::vector<std::string> found;
    // Opens the folder anew because closedir will close the descriptor given to fdopendir, and the
    // caller's must stay open. The new descriptor also has its own read position, so each listing
    // starts at the beginning.
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) {
        return found;
    }
    DIR* dir = ::fdopendir(listing);
    // A failed fdopendir has not taken over the descriptor, so it must be closed here.
    if (dir == nullptr) {
        ::close(listing);
        return found;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && keep(name)) {
            found.push_back(name);
        }
    }
    ::closedir(dir);
    return found;
}

// The entry is examined without following a link, and a link is neither a regular file nor a
// folder, so a link is never taken for an own entry.
bool IsOwnEntry(int folder, const std::string& name, bool wantFolder) {
    struct stat info {};
    return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
           (wantFolder ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode)) &&
           info.st_uid == ::geteuid();
}

}  // namespace

FolderHandle::~FolderHandle() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

// The source is left with -1, so only one of the two handles closes the descriptor.
FolderHandle::FolderHandle(FolderHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
    // Without this test, a move onto itself would close the descriptor that the handle is to keep.
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FolderHandle OpenFolder(const std::string& path, bool followLastLink) {
    return FolderHandle(::open(
        path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLastLink ? 0 : O_NOFOLLOW)));
}

FolderHandle OpenFolderAt(int parent, const std::string& name) {
    return FolderHandle(
        ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW));
}

PlaceResult MakeFolderAt(int parent, const std::string& name) {
    if (::mkdirat(parent, name.c_str(), 0755) == 0) {
        InstallStopPoint();
        return PlaceResult::Made;
    }
    return errno == EEXIST ? PlaceResult::Existed : PlaceResult::Failed;
}

mode_t InstalledFileMode(bool runnable) {
    // The umask can be read only by setting it, so it is set to 0 and put back at once. With a
    // umask of 077, for example, 0755 becomes 0700 and 0644 becomes 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return (runnable ? 0755 : 0644) & ~mask;
}

PlaceResult PlaceFileAt(int folder, const std::string& name, mode_t mode, bool mayReplace,
                        const std::function<bool(int fd)>& fill,
                        const std::function<bool()>& beforeRename) {
    std::string temporary;
    int fd = -1;
    // Only a name that is already taken leads to another try with a new suffix; any other error
    // would come back each time and ends the write at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = TemporaryName(name);
        // O_EXCL guarantees a newly created file, and mode 0600 keeps its content to the owner
        // until fchmod sets the final mode.
        fd = ::openat(folder, temporary.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
        if (fd < 0 && errno != EEXIST) {
            return PlaceResult::Failed;
        }
    }
    if (fd < 0) {
        return PlaceResult::Failed;
    }
    // fchmod is skipped after a failed fill, so errno still holds what fill left there.
    bool written = fill(fd) && ::fchmod(fd, mode) == 0;
    int savedErrno = errno;
    // close stands first in the condition so that it runs even after a failed fill; a failing
    // close also counts as a failed write.
    written = ::close(fd) == 0 && written;
    if (!written) {
        ::unlinkat(folder, temporary.c_str(), 0);
        errno = savedErrno;
        return PlaceResult::Failed;
    }
    InstallStopPoint();
    // The file is complete but not yet under its final name, so a refusal here leaves any existing
    // entry untouched and costs only the temporary file.
    if (!beforeRename()) {
        // unlinkat may change errno, so the reason for the refusal is kept across the cleanup.
        savedErrno = errno;
        ::unlinkat(folder, temporary.c_str(), 0);
        errno = savedErrno;
        return PlaceResult::Failed;
    }
    const int renamed = mayReplace ? ::renameat(folder, temporary.c_str(), folder, name.c_str())
                                   : RenameNoReplace(folder, temporary.c_str(), name.c_str());
    if (renamed != 0) {
        savedErrno = errno;
        ::unlinkat(folder, temporary.c_str(), 0);
        errno = savedErrno;
        // EEXIST means an occupied name only for the rename that must not replace; with mayReplace
        // it is an ordinary failure.
        return savedErrno == EEXIST && !mayReplace ? PlaceResult::Existed : PlaceResult::Failed;
    }
    InstallStopPoint();
    return PlaceResult::Made;
}

bool IsTemporaryNameFor(const std::string& entry, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const std::string prefix = "." + name + ".";
        // For the name "a.txt" the prefix ".a.txt." has 7 characters, so the entry must have 13,
        // as ".a.txt.Ab3xYz" has. The exact length and character set keep other hidden files from
        // matching by prefix alone.
        if (entry.size() == prefix.size() + kSuffixLength && entry.rfind(prefix, 0) == 0 &&
            entry.find_first_not_of(kSuffixCharacters, prefix.size()) == std::string::npos) {
            return true;
        }
    }
    return false;
}

void RemoveTemporaryNamesAt(int folder, const std::vector<std::string>& names) {
    // EntriesAt returns the full list before the first deletion, so the folder is not changed
    // while it is being read.
    for (const std::string& entry : EntriesAt(
             folder, [&](const std::string& name) { return IsTemporaryNameFor(name, names); })) {
        if (IsOwnEntry(folder, entry, false)) {
            ::unlinkat(folder, entry.c_str(), 0);
        }
    }
}

std::string MakeTemporaryFolderAt(int parent, const std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temporary = TemporaryName(name);
        if (::mkdirat(parent, temporary.c_str(), 0755) == 0) {
            return temporary;
        }
        // Only a taken name is worth another try; other errors lead straight to the empty result.
        if (errno != EEXIST) {
            break;
        }
    }
    return "";
}

bool RenameFolderNoReplace(int parent, const std::string& from, const std::string& to) {
    return RenameNoReplace(parent, from.c_str(), to.c_str()) == 0;
}

void RemoveTemporaryFoldersAt(int parent, const std::string& name,
                              const std::vector<std::string>& contents) {
    for (const std::string& entry : EntriesAt(
             parent, [&](const std::string& found) { return IsTemporaryNameFor(found, {name}); })) {
        if (!IsOwnEntry(parent, entry, true)) {
            continue;
        }
        // The entry may have been exchanged since the check above. OpenFolderAt refuses a link,
        // and the deletions below go through the opened handle rather than a path.
        FolderHandle folder = OpenFolderAt(parent, entry);
        if (!folder.IsOpen()) {
            continue;
        }
        for (const std::string& inside : EntriesAt(folder.Fd(), [&](const std::string& found) {
                 return std::find(contents.begin(), contents.end(), found) != contents.end() ||
                        IsTemporaryNameFor(found, contents);
             })) {
            if (IsOwnEntry(folder.Fd(), inside, false)) {
                ::unlinkat(folder.Fd(), inside.c_str(), 0);
            }
        }
        // Fails, and keeps the folder, when anything else is in it.
        ::unlinkat(parent, entry.c_str(), AT_REMOVEDIR);
    }
}

bool CopyFileInto(const std::string& source, int fd) {
    // O_NONBLOCK keeps the open from waiting for a writer when source is a pipe. The type is then
    // checked on the open descriptor, so it applies to the very file that is read.
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    struct stat info {};
    if (in < 0 || ::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (in >= 0) {
            ::close(in);
        }
        return false;
    }
    std::array<char, 64 * 1024> buffer;
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        // A signal interrupted the read before any data arrived, so it is simply repeated.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            // read gives 0 at the end of the file and a negative value on an error, so only 0
            // means that the whole file was copied.
            ok = got == 0;
            break;
        }
        if (!WriteAllToDescriptor(fd, buffer.data(), static_cast<std::size_t>(got))) {
            ok = false;
            break;
        }
    }
    // close may change errno, which PlaceFileAt reports as the reason when this copy serves as its
    // fill step.
    const int savedErrno = errno;
    ::close(in);
    errno = savedErrno;
    return ok;
}

void InstallStopPoint() {
    // The variable is read once, at the first call. Unset or not a number, it gives 0, and the
    // calls are then not even counted.
    static const long stopAt = [] {
        const char* value = std::getenv("OSTREL_INSTALL_TEST_STOP_AT");
        return value != nullptr ? std::strtol(value, nullptr, 10) : 0L;
    }();
    static long reached = 0;
    if (stopAt > 0 && ++reached == stopAt) {
        // Output still in the buffer would stay unseen while the process is stopped, and would be
        // lost if it were then killed.
        std::fflush(stdout);
        ::raise(SIGSTOP);
    }
}

}  // namespace ostrel
