/*
 * Replaces a file in one step: the new content goes to a temporary file in the same folder, which
 * is then renamed over the old name. The path and buffer versions both end in the
 * folder-descriptor version, which does the work and takes the content from a callback. On failure
 * the temporary file is removed and errno is kept for the caller.
 */
#include "common/replace_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <utility>

namespace ostrel {
namespace {

constexpr std::size_t kRandomLetters = 6;
constexpr std::string_view kLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string TemporaryNameFor(const std::string& name, std::string_view mark) {
    unsigned char random[kRandomLetters] = {};
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        // Without the kernel's generator the clock and the process still make a name that an
        // exclusive create refuses when it is taken.
        const auto mixed = static_cast<unsigned long>(::getpid()) * 2654435761UL ^
                           static_cast<unsigned long>(::time(nullptr));
        for (std::size_t i = 0; i < kRandomLetters; ++i) {
            random[i] = static_cast<unsigned char>(mixed >> (i * 5));
        }
    }
    std::string temporary = "." + name + std::string(mark);
    for (const unsigned char byte : random) {
        // 256 is not a multiple of 62, so the first eight letters come up slightly more often;
        // that is harmless, as the exclusive create settles whether a name is free.
        temporary += kLetters[byte % kLetters.size()];
    }
    return temporary;
}

}  // namespace

bool WriteAllToDescriptor(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A write of 0 bytes counts as failure, since trying again could loop forever.
        if (written <= 0) {
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool IsTemporaryNameFor(std::string_view candidate, std::string_view name) {
    const std::size_t prefix = 1 + name.size() + kOwnFileTemporaryMark.size();
    // The length is compared first, which keeps the substr calls below in range. For "a.txt" the
    // prefix is 1 + 5 + 8 = 14 characters, so only names of 20 can match.
    if (candidate.size() != prefix + kRandomLetters || !candidate.starts_with('.') ||
        candidate.substr(1, name.size()) != name ||
        candidate.substr(1 + name.size(), kOwnFileTemporaryMark.size()) != kOwnFileTemporaryMark) {
        return false;
    }
    const std::string_view letters = candidate.substr(prefix);
    return std::all_of(letters.begin(), letters.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

bool ReplaceFileIn(int folderFd, const std::string& name, std::filesystem::perms mode,
                   const std::function<bool(int fd)>& fill, std::string_view mark) {
    std::string temporary;
    int fd = -1;
    // Only a name already taken leads to another try; any other error would come back each time.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = TemporaryNameFor(name, mark);
        fd = ::openat(folderFd, temporary.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) {
            return false;
        }
    }
    if (fd < 0) {
        return false;
    }
    // The file is created as 0600 and gets its final mode only after filling, so others cannot
    // open it half-written. fchmod also sets the mode regardless of the umask.
    bool written = fill(fd) && ::fchmod(fd, static_cast<mode_t>(mode)) == 0;
    // EIO stands in when errno is 0, so that a failure is not reported as success.
    int error = written ? 0 : (errno != 0 ? errno : EIO);
    // Closing can report a late write error, so it has to succeed before the rename. An earlier
    // error takes precedence over one from here.
    if (::close(std::exchange(fd, -1)) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && ::renameat(folderFd, temporary.c_str(), folderFd, name.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlinkat(folderFd, temporary.c_str(), 0);
        // Set again because unlinkat may have changed errno.
        errno = error;
    }
    return written;
}

bool ReplaceFileWith(const std::filesystem::path& to, std::filesystem::perms mode,
                     const std::function<bool(int fd)>& fill) {
    const std::filesystem::path folder = to.parent_path();
    // A bare file name has no parent path, so its folder is the current one.
    const int folderFd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        return false;
    }
    const bool replaced = ReplaceFileIn(folderFd, to.filename().string(), mode, fill);
    const int error = errno;
    ::close(folderFd);
    errno = error;
    return replaced;
}

bool WriteFileReplacing(const std::filesystem::path& to, std::string_view bytes,
                        std::filesystem::perms mode) {
    return ReplaceFileWith(
        to, mode, [&](int fd) { return WriteAllToDescriptor(fd, bytes.data(), bytes.size()); });
}

}  // namespace ostrel
