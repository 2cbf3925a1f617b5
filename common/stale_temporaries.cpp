/*
 * Deletes leftover temporary files of one file name from a folder and returns how many went. An
 * entry goes only if IsTemporaryNameFor accepts its name and it is a regular file of the effective
 * user, last modified at least minimumAge ago.
 */
#include "common/stale_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "common/replace_file.h"

namespace ostrel {

int RemoveStaleTemporaries(const std::filesystem::path& folder, const std::string& fileName,
                           std::chrono::seconds minimumAge) {
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        return 0;
    }
    // On success the listing owns the descriptor and closedir closes it; only a failure leaves it
    // to be closed by hand.
    DIR* listing = ::fdopendir(folderFd);
    if (listing == nullptr) {
        ::close(folderFd);
        return 0;
    }
    // At time 1000 with an age of 60 the limit is 940: a file modified at 940 goes, one at 941
    // stays.
    const std::time_t latest = std::time(nullptr) - minimumAge.count();
    int removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        if (!IsTemporaryNameFor(entry->d_name, fileName)) {
            continue;
        }
        // Looked at and removed through the folder's descriptor: a folder swapped meanwhile
        // cannot redirect the removal.
        struct stat info {};
        if (::fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_mtime <= latest &&
            ::unlinkat(folderFd, entry->d_name, 0) == 0) {
            ++removed;
        }
    }
    ::closedir(listing);
    return removed;
}

}  // namespace ostrel
