#include "common/process_start.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <system_error>

namespace ostrel {
namespace {

// The argument vector, made before fork: only async-signal-safe calls may follow it.
class ArgumentVector {
  public:
    ArgumentVector(const std::filesystem::path& program, const std::vector<std::string>& arguments)
        : storage_{program.string()} {
        storage_.insert(storage_.end(), arguments.begin(), arguments.end());
        for (std::string& s : storage_) {
            pointers_.push_back(s.data());
        }
        pointers_.push_back(nullptr);
    }
    char* const* get() { return pointers_.data(); }

  private:
    std::vector<std::string> storage_;
    std::vector<char*> pointers_;
};

// A pipe that closes on exec: a child whose exec fails writes its errno there, so the parent
// reads either that errno or, once the program runs, the end of the pipe.
struct ExecReport {
    int read = -1, write = -1;
    ExecReport() {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) == 0) {
            read = ends[0];
            write = ends[1];
        }
    }
    ~ExecReport() {
        for (int fd : {read, write}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    // In the child: the exec failed (or what came before it).
    [[noreturn]] void Fail(int error) const {
        [[maybe_unused]] const ssize_t written = ::write(write, &error, sizeof error);
        ::_exit(127);
    }
    // In the parent, after the fork: 0 when the program runs.
    int Wait() {
        ::close(write);
        write = -1;
        int error = 0;
        ssize_t got;
        do {
            got = ::read(read, &error, sizeof error);
        } while (got < 0 && errno == EINTR);
        return got == static_cast<ssize_t>(sizeof error) ? error : 0;
    }
};

int WaitForChild(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return status;
}

}  // namespace

std::optional<std::filesystem::path> FindProgramInPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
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

ProgramStart StartDetachedQuietly(const std::filesystem::path& program,
                                  const std::vector<std::string>& arguments) {
    ArgumentVector argv(program, arguments);
    ExecReport report;
    if (report.read < 0) {
        return {errno};
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return {errno};
    }
    if (child == 0) {
        // The intermediate child starts the program and ends at once, so the program is
        // adopted by init and never waited for here.
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild < 0) {
            report.Fail(errno);
        }
        if (grandchild == 0) {
            const int devNull = ::open("/dev/null", O_RDWR);
            if (devNull >= 0) {
                ::dup2(devNull, 0);
                ::dup2(devNull, 1);
                ::dup2(devNull, 2);
            }
            ::execv(argv.get()[0], argv.get());
            report.Fail(errno);
        }
        ::_exit(0);
    }
    const int error = report.Wait();
    WaitForChild(child);
    return {error};
}

ProgramEnd RunAndWait(const std::filesystem::path& program,
                      const std::vector<std::string>& arguments) {
    ArgumentVector argv(program, arguments);
    ExecReport report;
    if (report.read < 0) {
        return {{errno}};
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return {{errno}};
    }
    if (child == 0) {
        ::execv(argv.get()[0], argv.get());
        report.Fail(errno);
    }
    ProgramEnd end{{report.Wait()}};
    const int status = WaitForChild(child);
    if (status < 0) {
        end.Start.Error = end.Start.Error != 0 ? end.Start.Error : ECHILD;
    } else if (WIFEXITED(status)) {
        end.ExitStatus = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        end.ExitStatus = 128 + WTERMSIG(status);
    }
    return end;
}

}  // namespace ostrel
