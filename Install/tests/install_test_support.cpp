/*
 * Gives the installation tests private folders on disk, whole-file reads and writes, chosen file
 * dates and simple views of folders and logs. A TempFolder owns its folder for as long as it
 * lives, so paths under it are good only until it is destroyed. FolderNames and
 * ValidateDesktopEntry report trouble through their result: a list that is empty or ends early,
 * and a message.
 */
#include "install_test_support.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace ostrel::testing {

TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "ostrel-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs the string's own writable
    // buffer, and pattern holds the final name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // The error_code overload keeps a failed cleanup from throwing out of the destructor, which
    // would end the test program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::vector<char*> ArgumentPointers(std::vector<std::string>& storage) {
    std::vector<char*> argv;
    for (std::string& s : storage) {
        argv.push_back(s.data());
    }
    argv.push_back(nullptr);
    return argv;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void SetFileDate(const fs::path& path, int year, int month, int day, int hour) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    // With -1, mktime works out whether daylight saving applies on that day, so the hour is the
    // one a local clock shows.
    local.tm_isdst = -1;
    const auto stamp = std::chrono::system_clock::from_time_t(std::mktime(&local));
    fs::last_write_time(path, std::chrono::file_clock::from_sys(stamp));
}

std::vector<std::string> FolderNames(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ValidateDesktopEntry(const fs::path& entry) {
    const std::string command = "desktop-file-validate '" + entry.string() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return "cannot run desktop-file-validate";
    }
    std::string output;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        output += buffer.data();
    }
    const int status = ::pclose(pipe);
    // An empty result means a valid entry, so a failure that printed nothing still needs a text of
    // its own.
    if (status != 0 && output.empty()) {
        output = "desktop-file-validate failed (status " + std::to_string(status) + ")";
    }
    return output;
}

std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2) {
        lines.push_back(text.substr(start, at - start));
    }
    // The rest after the last CR LF is added even when it is empty: "a\r\n" gives "a" and "", and
    // empty text gives one empty line.
    lines.push_back(text.substr(start));
    return lines;
}

}  // namespace ostrel::testing
