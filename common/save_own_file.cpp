/*
 * Saves lines as a text file with CR LF ends in place of the one at a path. The lines are checked
 * before the disk is touched; then SavePlace settles the folder and name, the old file's mode is
 * read, the old file is moved aside if asked, and ReplaceFileIn writes the new text. The steps
 * after SavePlace::Find go through its folder descriptor, so they stay in one folder even if the
 * path is changed meanwhile.
 */
#include "common/save_own_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/replace_file.h"
#include "common/save_place.h"
#include "common/text_file.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;

constexpr fs::perms kNewFileMode =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;

// Moves the file aside under the first free "<name>.unread" name, never over another file.
int MoveAside(const SavePlace& place, fs::path& keptAs) {
    // The names run from ".unread" and ".unread-2" to ".unread-999"; with all of them taken the
    // result is EEXIST.
    for (int number = 1; number < 1000; ++number) {
        const std::string aside =
            place.Name() +
            (number == 1 ? std::string(".unread") : ".unread-" + std::to_string(number));
        // RENAME_NOREPLACE makes the test for a free name and the move a single step, so a file
        // that appears in between is not overwritten.
        if (::renameat2(place.Folder(), place.Name().c_str(), place.Folder(), aside.c_str(),
                        RENAME_NOREPLACE) == 0) {
            keptAs = place.FolderPath() / aside;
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

}  // namespace

SaveOutcome SaveOwnTextFile(const fs::path& path, const std::vector<std::string>& lines,
                            bool keepForeign) {
    SaveOutcome outcome;
    if (std::any_of(lines.begin(), lines.end(), HasControlCharacter)) {
        outcome.Error = EINVAL;
        return outcome;
    }
    SavePlace place;
    if (!SavePlace::Find(path, place)) {
        outcome.Error = errno != 0 ? errno : EIO;
        return outcome;
    }
    outcome.LinkRefused = place.LinkRefused();
    fs::perms mode = kNewFileMode;
    struct stat info {};
    // This has to come before MoveAside, which takes the name away. A link is not followed, so a
    // refused one leaves the default mode.
    if (::fstatat(place.Folder(), place.Name().c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode)) {
        mode = static_cast<fs::perms>(info.st_mode & 07777);
    }
    if (keepForeign) {
        if (const int error = MoveAside(place, outcome.KeptAs); error != 0) {
            outcome.Error = error;
            return outcome;
        }
    }
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    outcome.Saved = ReplaceFileIn(
        place.Folder(), place.Name(), mode,
        [&](int fd) {
            // A failed fsync counts as a failed write.
            return WriteAllToDescriptor(fd, text.data(), text.size()) && ::fsync(fd) == 0;
        },
        kOwnFileTemporaryMark);
    if (!outcome.Saved) {
        outcome.Error = errno != 0 ? errno : EIO;
        return outcome;
    }
    // A rename is only kept across a power loss once the folder that holds it is on the disk.
    ::fsync(place.Folder());
    return outcome;
}

}  // namespace ostrel
