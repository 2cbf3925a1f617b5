#include "common/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

namespace ostrel {

bool WriteAllToDescriptor(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool ReplaceFileWith(const std::filesystem::path& to, std::filesystem::perms mode,
                     const std::function<bool(int fd)>& fill) {
    std::string temporary =
        (to.parent_path() / ("." + to.filename().string() + ".XXXXXX")).string();
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool written = fill(fd) && ::fchmod(fd, static_cast<mode_t>(mode)) == 0;
    written = ::close(std::exchange(fd, -1)) == 0 && written;
    if (!written || ::rename(temporary.c_str(), to.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool WriteFileReplacing(const std::filesystem::path& to, std::string_view bytes,
                        std::filesystem::perms mode) {
    return ReplaceFileWith(
        to, mode, [&](int fd) { return WriteAllToDescriptor(fd, bytes.data(), bytes.size()); });
}

}  // namespace ostrel
