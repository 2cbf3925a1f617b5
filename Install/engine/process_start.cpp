/*
 * Finds a program by its bare name in the folders of PATH and starts one without tying it to this
 * process. The start forks twice: the first child opens a new session and ends at once, the second
 * becomes the program with its standard streams on /dev/null, and the caller waits only for the
 * first.
 */
#include "engine/process_start.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <system_error>

namespace ostrel {

std::optional<std::filesystem::path> FindProgramInPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty entry, as in "/usr/bin::/bin", would by custom mean the current folder; it is
        // passed over.
        if (folder.empty()) {
            continue;
        }
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error) &&
            ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

bool StartDetachedQuietly(const std::filesystem::path& program,
                          const std::vector<std::string>& arguments) {
    // Everything exec needs is prepared before fork: only async-signal-safe calls follow.
    std::vector<std::string> storage;
    storage.push_back(program.string());
    storage.insert(storage.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into storage, which must not grow or change from here on.
    for (std::string& s : storage) {
        argv.push_back(s.data());
    }
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        // The intermediate child starts the program and ends at once, so the program is
        // adopted by init and never waited for here.
        ::setsid();
        if (::fork() == 0) {
            const int devNull = ::open("/dev/null", O_RDWR);
            if (devNull >= 0) {
                ::dup2(devNull, 0);
                ::dup2(devNull, 1);
                ::dup2(devNull, 2);
            }
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // True says only that the first child ended normally; whether the program itself could be
    // started is not known here.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace ostrel
