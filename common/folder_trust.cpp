/*
 * Decides whether accounts other than the current user and root could change a folder or swap one
 * on the way to it. CheckFolderTrust walks from the root one name at a time, holding each folder
 * open and resolving links itself. CheckLevel judges each opened folder by its type, its owner and
 * the writers that OtherWriters finds, from the access control list or else from the mode bits.
 * The result is a reason for refusal, the first path that does not exist, or neither.
 */
#include "common/folder_trust.h"

#include <acl/libacl.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <utility>
#include <vector>

namespace ostrel {
namespace {

// Counts the links of one whole walk, so links that point at each other end in ELOOP instead of an
// endless loop.
constexpr int kMaxLinks = 40;

class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    // Swapping hands the old descriptor to the temporary, which closes it. In the walk, the next
    // folder is therefore opened relative to the current one before that one is closed.
    Fd& operator=(Fd&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Fd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }

  private:
    int fd_;
};

// The owner's own group, which no other account has as its group or lists as a member.
bool IsPrivateGroupOf(gid_t gid, uid_t owner) {
    const passwd* account = ::getpwuid(owner);
    if (account == nullptr || account->pw_gid != gid) {
        return false;
    }
    // Copied because later passwd lookups may reuse the storage that account points to.
    const std::string ownerName = account->pw_name;
    if (const struct group* entry = ::getgrgid(gid)) {
        for (char** member = entry->gr_mem; *member != nullptr; ++member) {
            if (ownerName != *member) {
                return false;
            }
        }
    }
    bool alone = true;
    ::setpwent();
    // A primary group is not listed among the members in the group entry, so the accounts have to
    // be searched too. A second account name with the owner's user id does not count as someone
    // else.
    while (const passwd* other = ::getpwent()) {
        alone = alone && (other->pw_gid != gid || other->pw_uid == owner);
    }
    ::endpwent();
    return alone;
}

bool IsTrustedUser(uid_t user) {
    return user == ::geteuid() || user == 0;
}

// Who else may write, from the access control list of the folder; nothing when the file system
// keeps none (the mode bits then tell), "" when no one else may.
std::optional<std::string> WritersFromAcl(int fd, const struct stat& info) {
    // The walk opens folders with O_PATH, and such a descriptor cannot be used to read extended
    // attributes. The path under /proc leads to the same open folder without looking up its name
    // again.
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    acl_t acl = ::acl_get_file(proc.c_str(), ACL_TYPE_ACCESS);
    if (acl == nullptr) {
        if (errno == ENOTSUP || errno == ENOSYS) {
            return std::nullopt;
        }
        // Any other error comes back as a nonempty text, which callers take as a writer, so an
        // unreadable list never counts as nobody.
        return std::string("its access control list cannot be read: ") + std::strerror(errno);
    }
    struct Entry {
        acl_tag_t tag;
        bool writes;
        unsigned id;
    };
    std::vector<Entry> entries;
    // A list without named entries may have no mask, and then nothing is held back. Entries are
    // collected before they are judged because the mask can come after those it limits.
    bool maskWrites = true;
    acl_entry_t entry;
    for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(acl, which, &entry) == 1;
         which = ACL_NEXT_ENTRY) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        acl_permset_t permissions = nullptr;
        ::acl_get_tag_type(entry, &tag);
        ::acl_get_permset(entry, &permissions);
        const bool writes = ::acl_get_perm(permissions, ACL_WRITE) == 1;
        unsigned id = 0;
        if (tag == ACL_USER || tag == ACL_GROUP) {
            if (void* qualifier = ::acl_get_qualifier(entry)) {
                id = tag == ACL_USER ? *static_cast<uid_t*>(qualifier)
                                     : *static_cast<gid_t*>(qualifier);
                ::acl_free(qualifier);
            }
        }
        if (tag == ACL_MASK) {
            maskWrites = writes;
        }
        entries.push_back({tag, writes, id});
    }
    ::acl_free(acl);
    // The mask does not apply to the entry for others, so its write bit counts as it stands.
    for (const Entry& e : entries) {
        if (e.tag == ACL_OTHER && e.writes) {
            return std::string("everyone");
        }
    }
    for (const Entry& e : entries) {
        // With a mask of r--, an entry that gives user 1001 rw- grants no writing and is passed
        // over.
        const bool masked = e.writes && maskWrites;
        if (e.tag == ACL_USER && masked && !IsTrustedUser(e.id)) {
            return "access control list: user " + std::to_string(e.id);
        }
        if ((e.tag == ACL_GROUP || e.tag == ACL_GROUP_OBJ) && masked) {
            const gid_t group = e.tag == ACL_GROUP ? e.id : info.st_gid;
            if (!IsPrivateGroupOf(group, info.st_uid)) {
                return (e.tag == ACL_GROUP ? "access control list: group " : "group ") +
                       std::to_string(group);
            }
        }
    }
    return std::string();
}

// Who else may write in the folder: "" when no one.
std::string OtherWriters(int fd, const struct stat& info) {
    // When there is a list, its answer is final: the group bits of the mode then show the mask,
    // not the rights of the owning group.
    if (const auto fromAcl = WritersFromAcl(fd, info)) {
        return *fromAcl;
    }
    if ((info.st_mode & S_IWOTH) != 0) {
        return "everyone";
    }
    if ((info.st_mode & S_IWGRP) != 0 && !IsPrivateGroupOf(info.st_gid, info.st_uid)) {
        return "group " + std::to_string(info.st_gid);
    }
    return "";
}

// Has three outcomes: a refusal, StickyOpen, or neither when no one else may write.
struct LevelCheck {
    std::optional<std::string> Refusal;
    bool StickyOpen = false;  // writable by others, but sticky
};

LevelCheck CheckLevel(int fd, const std::string& path) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return {path + ": " + std::strerror(errno)};
    }
    if (!S_ISDIR(info.st_mode)) {
        return {path + " is not a folder"};
    }
    if (!IsTrustedUser(info.st_uid)) {
        return {path + " belongs to another user"};
    }
    const std::string writers = OtherWriters(fd, info);
    if (writers.empty()) {
        return {};
    }
    // The sticky bit keeps others from renaming or deleting entries they do not own, but not from
    // adding new ones. Whether that is enough is left to the caller.
    if ((info.st_mode & S_ISVTX) != 0) {
        return {std::nullopt, true};
    }
    return {path + " is writable by others (" + writers + ")"};
}

// Empty parts vanish, so "/a//b/" gives a and b. The names . and .. are kept for the walk to
// resolve.
std::deque<std::string> Parts(const std::string& path) {
    std::deque<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        if (end > start) {
            parts.push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

std::string Joined(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Gives "/a" for "/a/b" and "/" for "/a"; the root is its own parent, as it is for openat with
// "..".
std::string Above(const std::string& folder) {
    const std::size_t slash = folder.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : folder.substr(0, slash);
}

}  // namespace

// For a folder the caller already holds open: path only goes into the messages, and a sticky
// folder open to others is refused.
std::optional<std::string> OpenedFolderRefusal(int fd, const std::string& path) {
    LevelCheck check = CheckLevel(fd, path);
    if (check.StickyOpen) {
        return path + " is writable by others (sticky)";
    }
    return check.Refusal;
}

// With ownFolderInside, a last folder that is sticky and writable by others is accepted, for a
// caller that will use a folder of its own in it.
FolderTrust CheckFolderTrust(const std::string& folder, bool ownFolderInside) {
    if (folder.empty() || folder.front() != '/') {
        return {folder + " is not a full path", ""};
    }
    Fd current(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    std::string walked = "/";
    std::deque<std::string> parts = Parts(folder);
    int links = 0;
    bool stickyAbove = false;  // current is sticky and writable by others
    bool fresh = true;         // current is not checked yet
    for (;;) {
        if (current.get() < 0) {
            return {walked + ": " + std::strerror(errno), ""};
        }
        if (fresh) {
            const LevelCheck check = CheckLevel(current.get(), walked);
            if (check.Refusal) {
                return {check.Refusal, ""};
            }
            // Below a sticky folder, CheckLevel's rule on the owner is what keeps the folder the
            // user's: no one else can rename or delete it there.
            stickyAbove = check.StickyOpen;
            fresh = false;
        }
        if (parts.empty()) {
            break;
        }
        const std::string name = parts.front();
        parts.pop_front();
        if (name == ".") {
            continue;
        }
        // The parent is opened from the descriptor, so after a link it is the real parent of the
        // target. It is checked anew like any other level.
        if (name == "..") {
            current = Fd(::openat(current.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
            walked = Above(walked);
            stickyAbove = false;
            fresh = true;
            continue;
        }
        const std::string path = Joined(walked, name);
        struct stat info {};
        if (::fstatat(current.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) {
                // Not a refusal: the levels above have passed, and the caller learns which path is
                // the first one missing.
                return {std::nullopt, path};
            }
            return {path + ": " + std::strerror(errno), ""};
        }
        if (S_ISLNK(info.st_mode)) {
            if (!IsTrustedUser(info.st_uid)) {
                return {path + " is a link of another user", ""};
            }
            if (++links > kMaxLinks) {
                return {path + ": " + std::strerror(ELOOP), ""};
            }
            std::string target(4096, '\0');
            const ssize_t got =
                ::readlinkat(current.get(), name.c_str(), target.data(), target.size());
            // readlinkat cuts a long target without an error, so a full buffer is treated as
            // unreadable.
            if (got <= 0 || static_cast<std::size_t>(got) >= target.size()) {
                return {path + " is a link that cannot be read", ""};
            }
            target.resize(static_cast<std::size_t>(got));
            const std::deque<std::string> targetParts = Parts(target);
            // The target's names go before those still to walk: with b/c as target and d left
            // over, the walk goes on with b, c, d. A relative target starts from the current
            // folder, which is already checked; an absolute one starts again at the root.
            parts.insert(parts.begin(), targetParts.begin(), targetParts.end());
            if (target.front() == '/') {
                current = Fd(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                walked = "/";
                stickyAbove = false;
                fresh = true;
            }
            continue;
        }
        // O_NOFOLLOW covers a name that turns into a link after the fstatat above. Other failures
        // are reported at the top of the loop, with walked already naming the new path.
        current = Fd(
            ::openat(current.get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        walked = path;
        fresh = true;
        if (current.get() < 0 && (errno == ENOTDIR || errno == ELOOP)) {
            return {path + " is not a folder", ""};
        }
    }
    // Matters for the last folder alone; for a sticky folder further up, the owner check on the
    // next level has already decided.
    if (stickyAbove && !ownFolderInside) {
        return {walked + " is writable by others (sticky)", ""};
    }
    return {};
}

}  // namespace ostrel
