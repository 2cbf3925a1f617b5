/*
 * Picks a folder that belongs to the effective user alone, trying XDG_RUNTIME_DIR first and then a
 * named folder under XDG_CACHE_HOME or the home folder's .cache. The runtime folder is only
 * examined, while the cache folder is made when missing and then put to the same test. A reason
 * for turning a candidate down goes into Notes, so a result can hold both a Path and a note on the
 * earlier candidate. When no candidate passes, Path is left unassigned and Notes says why.
 */
#include "common/runtime_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace ostrel {
namespace {

namespace fs = std::filesystem;

std::string OctalMode(mode_t mode) {
    char text[8] = {};
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// Why the folder at path is not a private folder of the user's own; empty when it is.
std::string WhyNotPrivate(const fs::path& path) {
    // The owner and mode checks run on this descriptor, so they describe the folder that was
    // opened even if its name is changed meanwhile. O_NOFOLLOW concerns the last part of the path
    // only.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return errno == ELOOP || errno == ENOTDIR
                   ? path.string() + " is not a folder but a link or a file"
                   : path.string() + " cannot be opened (" + std::strerror(errno) + ")";
    }
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    ::close(fd);
    if (!known) {
        return path.string() + " cannot be examined";
    }
    if (info.st_uid != ::geteuid()) {
        return path.string() + " belongs to another user (" + std::to_string(info.st_uid) + ")";
    }
    // One permission bit for group or others is enough to refuse: 0700 leaves 0 under the mask,
    // 0750 leaves 050.
    if ((info.st_mode & 077) != 0) {
        return path.string() + " is open to other users (mode " + OctalMode(info.st_mode) + ")";
    }
    return {};
}

std::string AbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    // A relative or empty value counts as unset, so the result never depends on the working
    // folder.
    return value != nullptr && value[0] == '/' ? value : "";
}

fs::path HomeFolder() {
    if (std::string home = AbsoluteVariable("HOME"); !home.empty()) {
        return home;
    }
    if (const passwd* entry = ::getpwuid(::geteuid());
        entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/') {
        return entry->pw_dir;
    }
    return {};
}

// Makes the missing folders of path, each with mode 0700: a cache folder made here is the user's
// alone. Folders that exist are left as they are. errno when one cannot be made.
int MakePrivateFolders(const fs::path& path) {
    fs::path made;
    for (const fs::path& part : path) {
        made /= part;
        // EEXIST is the normal answer for the leading parts, such as "/" and "/home". It also
        // comes back for a folder with wider rights, which is why the caller examines the finished
        // folder again.
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
            return errno;
        }
    }
    return 0;
}

}  // namespace

RuntimeFolder FindRuntimeFolder(const std::string& name) {
    RuntimeFolder found;
    if (const std::string runtime = AbsoluteVariable("XDG_RUNTIME_DIR"); !runtime.empty()) {
        const std::string why = WhyNotPrivate(runtime);
        if (why.empty()) {
            found.Path = runtime;
            return found;
        }
        found.Notes.push_back("XDG_RUNTIME_DIR is not used: " + why);
    }
    fs::path cache = AbsoluteVariable("XDG_CACHE_HOME");
    if (cache.empty()) {
        const fs::path home = HomeFolder();
        if (home.empty()) {
            found.Notes.push_back("no home folder is known for a private folder of this user");
            return found;
        }
        cache = home / ".cache";
    }
    const fs::path folder = cache / name;
    if (const int error = MakePrivateFolders(folder); error != 0) {
        found.Notes.push_back(folder.string() + " cannot be made (" + std::strerror(error) + ")");
        return found;
    }
    if (std::string why = WhyNotPrivate(folder); !why.empty()) {
        found.Notes.push_back(std::move(why));
        return found;
    }
    found.Path = folder;
    return found;
}

}  // namespace ostrel
