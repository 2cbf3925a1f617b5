#include "common/save_own_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "common/replace_file.h"
#include "common/text_file.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;

constexpr fs::perms kNewFileMode =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;

bool OwnedByUser(const fs::path& path, bool wantFolder) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && info.st_uid == ::geteuid() &&
           (wantFolder ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode));
}

// Moves the file aside under the first free "<name>.unread" name, never over another file.
int MoveAside(const fs::path& file, fs::path& keptAs) {
    for (int number = 1; number < 1000; ++number) {
        fs::path aside = file;
        aside += number == 1 ? std::string(".unread") : ".unread-" + std::to_string(number);
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            keptAs = aside;
            return 0;
        }
        if (errno == ENOENT) {
            return 0;  // nothing left to keep
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EEXIST;
}

// A rename is only kept across a power loss once the folder that holds it is on the disk.
void SyncFolder(const fs::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

fs::path OwnFileWriteTarget(const fs::path& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
        return path;
    }
    std::error_code error;
    const fs::path target = fs::canonical(path, error);
    if (error || !OwnedByUser(target, false) || !OwnedByUser(target.parent_path(), true)) {
        return path;
    }
    return target;
}

SaveOutcome SaveOwnTextFile(const fs::path& path, const std::vector<std::string>& lines,
                            bool keepForeign) {
    SaveOutcome outcome;
    if (std::any_of(lines.begin(), lines.end(), HasControlCharacter)) {
        outcome.Error = EINVAL;
        return outcome;
    }
    const fs::path target = OwnFileWriteTarget(path);
    fs::perms mode = kNewFileMode;
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        mode = static_cast<fs::perms>(info.st_mode & 07777);
    }
    if (keepForeign) {
        if (const int error = MoveAside(target, outcome.KeptAs); error != 0) {
            outcome.Error = error;
            return outcome;
        }
    }
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    outcome.Saved = ReplaceFileWith(target, mode, [&](int fd) {
        return WriteAllToDescriptor(fd, text.data(), text.size()) && ::fsync(fd) == 0;
    });
    if (!outcome.Saved) {
        outcome.Error = errno != 0 ? errno : EIO;
        return outcome;
    }
    SyncFolder(target.parent_path());
    return outcome;
}

}  // namespace ostrel
