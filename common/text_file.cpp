/*
 * Reads files as bytes or as lines, and writes lines back with CRLF endings. ReadTextLines hands
 * the bytes from ReadFileBytes to SplitTextLines, which takes CR, LF and CRLF alike, so the lines
 * WriteTextLinesCrLf wrote come back the same when the size limit has room for them. A file that
 * cannot be read gives nullopt, an empty one an empty list.
 */
#include "common/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/replace_file.h"

namespace ostrel {
namespace {

constexpr std::size_t kReadBlock = 16 * 1024;

// Closes the descriptor on every way out.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes) {
    // O_NONBLOCK: a named pipe without a writer would otherwise block the open for ever.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        return std::nullopt;
    }
    struct stat info {};
    // Asked of the open descriptor, not the path, so the file checked is the file read even if the
    // path is replaced meanwhile.
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    std::string bytes;
    // The size is only a hint for the memory: the loop reads until the end or the limit, so a file
    // that has grown is still followed.
    bytes.reserve(std::min<std::size_t>(maxBytes, static_cast<std::size_t>(info.st_size)));
    while (bytes.size() < maxBytes) {
        // With a limit of 20000, full reads ask for 16384 bytes and then 3616.
        const std::size_t wanted = std::min(kReadBlock, maxBytes - bytes.size());
        const std::size_t old = bytes.size();
        bytes.resize(old + wanted);
        const ssize_t got = ::read(file.get(), bytes.data() + old, wanted);
        if (got < 0 && errno == EINTR) {
            // Takes back the block added for this read, or its zero bytes would stay in the
            // result.
            bytes.resize(old);
            continue;
        }
        if (got < 0) {
            return std::nullopt;
        }
        bytes.resize(old + static_cast<std::size_t>(got));
        if (got == 0) {
            break;
        }
    }
    return bytes;
}

// "a\r\n\nb" gives "a", "" and "b". An ending at the very end adds no empty line, and an empty
// text gives no lines.
std::vector<std::string> SplitTextLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') {
            ++start;
        }
    }
    return lines;
}

std::optional<std::vector<std::string>> ReadTextLines(const std::filesystem::path& path,
                                                      std::size_t maxBytes) {
    const auto bytes = ReadFileBytes(path, maxBytes);
    if (!bytes) {
        return std::nullopt;
    }
    return SplitTextLines(*bytes);
}

bool HasControlCharacter(std::string_view value) {
    return std::any_of(value.begin(), value.end(), [](char c) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
        // characters without the cast.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

bool WriteTextLinesCrLf(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    // A line break inside a line would read back as two lines. Tabs are refused too, and nothing
    // is written then.
    if (std::any_of(lines.begin(), lines.end(), HasControlCharacter)) {
        return false;
    }
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    using std::filesystem::perms;
    return WriteFileReplacing(
        path, text,
        perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
}

}  // namespace ostrel
