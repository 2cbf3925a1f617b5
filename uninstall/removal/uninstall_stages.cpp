#include "removal/uninstall_stages.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace ostrel {
namespace {

std::optional<fs::path> UsableBase(const char* variable) {
    const char* value = std::getenv(variable);
    std::error_code error;
    if (value != nullptr && value[0] == '/' && fs::is_directory(value, error)) {
        return fs::path(value);
    }
    return std::nullopt;
}

}  // namespace

UninstallState MakeUninstallState(const fs::path& runningProgram) {
    const fs::path folder = runningProgram.parent_path();
    return {folder / "Uninstall", folder / "uninstall.dat"};
}

fs::path RunningProgramPath() {
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error);
}

std::optional<fs::path> MakePrivateTemporaryFolder() {
    for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        if (const auto base = UsableBase(variable)) {
            std::string pattern = (*base / kTemporaryFolderPrefix).string() + "XXXXXX";
            if (::mkdtemp(pattern.data()) != nullptr) {
                return fs::path(pattern);
            }
        }
    }
    std::string pattern = std::string("/tmp/") + kTemporaryFolderPrefix + "XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) {
        return fs::path(pattern);
    }
    return std::nullopt;
}

std::optional<fs::path> MakeTemporaryCopy(const fs::path& program) {
    const auto folder = MakePrivateTemporaryFolder();
    if (!folder) {
        return std::nullopt;
    }
    const fs::path copy = *folder / kTemporaryCopyName;
    std::error_code error;
    fs::copy_file(program, copy, error);
    if (!error) {
        fs::permissions(copy, fs::perms::owner_all, fs::perm_options::replace, error);
    }
    if (error) {
        fs::remove_all(*folder, error);
        return std::nullopt;
    }
    return copy;
}

void RemoveTemporaryCopy(const fs::path& runningProgram) {
    const fs::path folder = runningProgram.parent_path();
    if (runningProgram.filename() != kTemporaryCopyName ||
        folder.filename().string().rfind(kTemporaryFolderPrefix, 0) != 0) {
        return;
    }
    struct stat info {};
    // Only a private folder of this user, as the first stage made it.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid()) {
        return;
    }
    ::unlink(runningProgram.c_str());
    ::rmdir(folder.c_str());
}

int RunAndWait(const fs::path& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> storage{program.string()};
    storage.insert(storage.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& s : storage) {
        argv.push_back(s.data());
    }
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        return 1;
    }
    if (child == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return 1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace ostrel
