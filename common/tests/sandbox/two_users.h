#pragma once

// The fixture of attacks by a hostile second local user on one of the suite's users: run only
// by scripts/sandbox/run_as_two_users.sh, as root in a private mount namespace where nothing but
// the sandbox folder can be written. The test process only prepares folders and checks what
// stays; every step of a case runs in a child process as the victim or as the attacker, with
// no privilege, no other group and no way to gain any.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace ostrel::testing {

namespace fs = std::filesystem;

inline std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

inline std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A child process started as one of the two users.
struct UserProcess {
    pid_t Pid = -1;
    fs::path Output;  // standard output and error together
};

class TwoUsersTest : public ::testing::Test {
  public:
    void SetUp() override {
        root_ = Env("OSTREL_SANDBOX_ROOT");
        victim_ = static_cast<uid_t>(std::atoi(Env("OSTREL_VICTIM_UID").c_str()));
        attacker_ = static_cast<uid_t>(std::atoi(Env("OSTREL_ATTACKER_UID").c_str()));
        // Root may write anywhere but a read-only mount: only the sandbox's namespace is safe.
        if (root_.empty() || ::geteuid() != 0 || victim_ == 0 || attacker_ == 0 ||
            ::access("/", W_OK) == 0) {
            GTEST_FAIL() << "run only through scripts/sandbox/run_as_two_users.sh";
        }
        static int caseNumber = 0;
        case_ = root_ / "cases" / std::to_string(++caseNumber);
        fs::create_directories(case_);
        fs::permissions(root_ / "cases", fs::perms(0755));
        fs::permissions(case_, fs::perms(0755));
        home_ = case_ / "home";
        MakeFolder(home_, victim_, 0755);
    }

  protected:
    uid_t Victim() const { return victim_; }
    uid_t Attacker() const { return attacker_; }
    const fs::path& Case() const { return case_; }
    const fs::path& Home() const { return home_; }

    static void MakeFolder(const fs::path& folder, uid_t owner, mode_t mode) {
        fs::create_directories(folder);
        ASSERT_EQ(::chown(folder.c_str(), owner, owner), 0) << folder;
        ASSERT_EQ(::chmod(folder.c_str(), mode), 0) << folder;
    }

    // A file of owner's; `old` sets its times far in the past, as a file left long ago.
    static void MakeFile(const fs::path& file, const std::string& bytes, uid_t owner,
                         mode_t mode = 0644, bool old = false) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        ASSERT_EQ(::chown(file.c_str(), owner, owner), 0) << file;
        ASSERT_EQ(::chmod(file.c_str(), mode), 0) << file;
        if (old) {
            const timeval times[2] = {{1000000000, 0}, {1000000000, 0}};
            ASSERT_EQ(::utimes(file.c_str(), times), 0) << file;
        }
    }

    static void MakeLink(const fs::path& link, const fs::path& target, uid_t owner) {
        fs::create_symlink(target, link);
        ASSERT_EQ(::lchown(link.c_str(), owner, owner), 0) << link;
    }

    static uid_t OwnerOf(const fs::path& path) {
        struct stat info {};
        return ::lstat(path.c_str(), &info) == 0 ? info.st_uid : static_cast<uid_t>(-1);
    }

    // Starts step in a child process running as user, in folder, with the environment given
    // on top of the test's own. The step's result is the child's exit status.
    UserProcess Start(uid_t user, const std::function<int()>& step,
                      const std::map<std::string, std::string>& environment = {},
                      const fs::path& folder = {}) {
        static int processNumber = 0;
        UserProcess process;
        process.Output = case_ / ("output-" + std::to_string(++processNumber));
        const int output = ::open(process.Output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        process.Pid = ::fork();
        if (process.Pid == 0) {
            ::dup2(output, 1);
            ::dup2(output, 2);
            for (const auto& [name, value] : environment) {
                ::setenv(name.c_str(), value.c_str(), 1);
            }
            const gid_t group = static_cast<gid_t>(user);
            if (::setgroups(0, nullptr) != 0 || ::setresgid(group, group, group) != 0 ||
                ::setresuid(user, user, user) != 0 ||
                ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::geteuid() != user ||
                ::setuid(0) == 0) {
                ::_exit(125);
            }
            ::umask(022);
            if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
                ::_exit(124);
            }
            ::_exit(step());
        }
        ::close(output);
        return process;
    }

    // Runs a program as user (see Start).
    UserProcess StartProgram(uid_t user, const fs::path& program,
                             const std::map<std::string, std::string>& environment,
                             const fs::path& folder) {
        return Start(
            user,
            [program] {
                ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
                return 127;
            },
            environment, folder);
    }

    // The exit status of the process, once it ends; one still running after `limit` is killed
    // and gives -1, as does one ended by a signal.
    static int Wait(const UserProcess& process,
                    std::chrono::milliseconds limit = std::chrono::seconds(30)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (::waitpid(process.Pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                ::kill(process.Pid, SIGKILL);
                ::waitpid(process.Pid, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Runs step as user and gives its result.
    int RunAs(uid_t user, const std::function<int()>& step,
              const std::map<std::string, std::string>& environment = {}) {
        return Wait(Start(user, step, environment));
    }

    // True once the process catches the signal: a program that writes its files when told to
    // end is ready for it from then on.
    static bool WaitUntilCatching(pid_t pid, int signal, std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        const std::string status = "/proc/" + std::to_string(pid) + "/status";
        while (std::chrono::steady_clock::now() < deadline) {
            std::ifstream in(status);
            for (std::string line; std::getline(in, line);) {
                if (line.rfind("State:", 0) == 0 && line.find('Z') != std::string::npos) {
                    return false;  // ended, not yet waited for
                }
                if (line.rfind("SigCgt:", 0) == 0 &&
                    (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1) != 0) {
                    return true;
                }
            }
            if (!in.is_open() && ::kill(pid, 0) != 0) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

  private:
    fs::path root_;
    fs::path case_;
    fs::path home_;
    uid_t victim_ = 0;
    uid_t attacker_ = 0;
};

}  // namespace ostrel::testing
