#pragma once

// The fixture of the attacks on Install and Uninstall: run only by run_in_sandbox.sh, as an
// unprivileged user in a private mount namespace where nothing but the sandbox folder can be
// written. Each case gets a fresh home, payload and outside folder.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "install_test_support.h"

namespace ostrel::testing {

namespace fs = std::filesystem;

inline std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

struct ProgramRun {
    int status = -1;  // exit status; -1 when killed or not run
    std::string out, err;
    long maxRssKiB = 0;
    double seconds = 0;
};

// Everything under a folder, links not followed: kind, mode, and content or link target.
inline std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    std::error_code error;
    if (!fs::exists(fs::symlink_status(folder, error))) {
        return entries;
    }
    const auto describe = [&](const fs::path& path) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            return std::string("?");
        }
        const std::string mode = std::to_string(info.st_mode);
        if (S_ISLNK(info.st_mode)) {
            return "link " + fs::read_symlink(path, error).string();
        }
        if (S_ISREG(info.st_mode)) {
            return "file " + mode + " " + ReadFile(path);
        }
        return "other " + mode;
    };
    entries["."] = describe(folder);
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        entries[fs::relative(it->path(), folder).string()] = describe(it->path());
    }
    return entries;
}

// How a program is started beyond its arguments.
struct RunOptions {
    std::map<std::string, std::string> env{};  // added to or replacing the case's environment
    mode_t umask = 022;
    std::optional<rlim_t> fileSizeLimit{};  // bytes: a full disk at the write that passes it
    long stopAt = 0;                        // the installer's stop hook
    std::optional<fs::path> cwd{};          // the folder it is started in: the payload's if none
    std::optional<uid_t> user{};            // run as this user (and group) instead, when root
};

// A started program: stopped by the installer's stop hook, or ended with an exit status (-1 when
// killed).
struct Child {
    fs::path program;
    pid_t pid = -1;
    bool stopped = false;
    int status = -1;
    long maxRssKiB = 0;
};

// The state of some paths, to compare with later.
using Snapshots = std::vector<std::pair<fs::path, std::map<std::string, std::string>>>;

inline Snapshots SnapshotAll(const std::vector<fs::path>& paths) {
    Snapshots snapshots;
    for (const fs::path& path : paths) {
        snapshots.emplace_back(path, Snapshot(path));
    }
    return snapshots;
}

inline void ExpectAsBefore(const Snapshots& before) {
    for (const auto& [path, entries] : before) {
        EXPECT_EQ(Snapshot(path), entries) << path;
    }
}

class AttackTest : public ::testing::Test {
  public:
    void SetUp() override {
        root_ = Env("OSTREL_SANDBOX_ROOT");
        if (root_.empty() || ::geteuid() == 0) {
            GTEST_FAIL() << "run only through run_in_sandbox.sh, never against real files";
        }
    }

    // A fresh home with a desktop folder, payload and outside folder for one case, in a new
    // numbered folder under root_ / cases.
    void NewCase(const std::string& cases) {
        static int caseNumber = 0;
        base_ = root_ / cases / std::to_string(++caseNumber);
        home_ = base_ / "home";
        payload_ = base_ / "medium";
        outside_ = base_ / "outside";
        for (const fs::path& folder :
             {home_ / "Desktop", payload_, outside_ / "docs", base_ / "run"}) {
            fs::create_directories(folder);
        }
        runtimeDir_ = temporaryDir_ = base_ / "run";
        for (const char* name :
             {"Ostr0.dat", "Ostr1.dat", "Ostrel.pdf", "ostrel.png", "blue.os0", "blue.bm0"}) {
            WriteFile(payload_ / name, std::string("payload ") + name);
        }
        fs::copy_file(Env("OSTREL_INSTALL_PROGRAM"), payload_ / "Install");
        fs::copy_file(Env("OSTREL_UNINSTALL_PROGRAM"), payload_ / "uninst.dat");
        // The user's own files, which no case may change.
        WriteFile(outside_ / "docs/thesis.odt", "years of work");
        WriteFile(home_ / "Desktop/notes.txt", "mine");
        usersFiles_ = {outside_, home_ / "Desktop/notes.txt"};
    }

    // A new case whose account already has a menu, an autostart folder and settings, with other
    // programs' entries in them.
    void Prepare() {
        NewCase("cases");
        for (const fs::path& folder : {Apps(), home_ / ".config/autostart"}) {
            fs::create_directories(folder);
        }
        fs::permissions(base_ / "run", fs::perms::owner_all, fs::perm_options::replace);
        WriteFile(Apps() / "other.desktop", "[Desktop Entry]\n");
        WriteFile(home_ / ".config/autostart/other.desktop", "[Desktop Entry]\n");
        WriteFile(home_ / ".config/settings.ini", "a=1");
        usersFiles_.insert(usersFiles_.end(),
                           {Apps() / "other.desktop", home_ / ".config/autostart/other.desktop",
                            home_ / ".config/settings.ini"});
    }

    // Starts the program in the payload folder with the case's environment and waits until it
    // stops or ends.
    Child Start(const fs::path& program, const std::vector<std::string>& arguments,
                const RunOptions& options = {}) {
        std::vector<std::string> storage{program.string()};
        storage.insert(storage.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv = ArgumentPointers(storage);
        const fs::path out = base_ / "stdout", err = base_ / "stderr";
        Child child{.program = program};
        child.pid = ::fork();
        if (child.pid == 0) {
            ::setenv("HOME", home_.c_str(), 1);
            ::setenv("XDG_DATA_HOME", (home_ / ".local/share").c_str(), 1);
            ::setenv("XDG_CONFIG_HOME", (home_ / ".config").c_str(), 1);
            ::setenv("XDG_RUNTIME_DIR", runtimeDir_.c_str(), 1);
            ::setenv("TMPDIR", temporaryDir_.c_str(), 1);
            for (const auto& [name, value] : options.env) {
                ::setenv(name.c_str(), value.c_str(), 1);
            }
            if (options.stopAt > 0) {
                ::setenv("OSTREL_INSTALL_TEST_STOP_AT", std::to_string(options.stopAt).c_str(), 1);
            }
            ::umask(options.umask);
            if (options.fileSizeLimit) {
                // A write past the limit then fails with EFBIG, as on a full disk.
                ::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
            ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
            if (options.user && (::setgroups(0, nullptr) != 0 || ::setgid(*options.user) != 0 ||
                                 ::setuid(*options.user) != 0)) {
                ::_exit(126);
            }
            if (::chdir(options.cwd.value_or(payload_).c_str()) == 0) {
                ::execv(argv[0], argv.data());
            }
            ::_exit(127);
        }
        return Wait(child);
    }

    // Waits until the child stops or ends; one that runs longer than runLimit_ is ended and
    // fails the case.
    Child Wait(Child child) const {
        const auto start = std::chrono::steady_clock::now();
        int status = 0;
        rusage usage{};
        for (;;) {
            const pid_t got = ::wait4(child.pid, &status, WNOHANG | WUNTRACED, &usage);
            if (got == child.pid) {
                break;
            }
            if (got < 0) {
                ADD_FAILURE() << "cannot wait for " << child.program;
                status = -1;
                break;
            }
            if (std::chrono::steady_clock::now() - start > runLimit_) {
                ::kill(child.pid, SIGKILL);
                ::wait4(child.pid, &status, 0, &usage);
                ADD_FAILURE() << child.program << " ran for more than " << runLimit_.count()
                              << " s";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        child.stopped = WIFSTOPPED(status);
        child.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        child.maxRssKiB = usage.ru_maxrss;
        return child;
    }

    Child Continue(Child child) const {
        ::kill(child.pid, SIGCONT);
        child.stopped = false;
        return Wait(child);
    }

    static void Kill(const Child& child) {
        ::kill(child.pid, SIGKILL);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
    }

    // Runs the program to its end, with what it wrote.
    ProgramRun Run(const fs::path& program, const std::vector<std::string>& arguments,
                   const RunOptions& options = {}) {
        const auto start = std::chrono::steady_clock::now();
        const Child child = Start(program, arguments, options);
        if (child.stopped) {
            Kill(child);
            ADD_FAILURE() << program << " stopped";
        }
        ProgramRun run;
        run.status = child.stopped ? -1 : child.status;
        run.maxRssKiB = child.maxRssKiB;
        run.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.out = ReadFile(base_ / "stdout");
        run.err = ReadFile(base_ / "stderr");
        return run;
    }

    // The installer as the user starts it, which may stop at its stop hook.
    Child StartInstall(std::vector<std::string> arguments, const RunOptions& options = {}) {
        arguments.insert(arguments.begin(), "--silent");
        return Start(payload_ / "Install", arguments, options);
    }

    ProgramRun Install(std::vector<std::string> arguments, const RunOptions& options = {}) {
        arguments.insert(arguments.begin(), "--silent");
        return Run(payload_ / "Install", arguments, options);
    }

    // The installed removal program, started as the menu entry starts it: both stages.
    ProgramRun Uninstall(const fs::path& folder) { return Run(folder / "Uninstall", {"--silent"}); }

    // What the last program run wrote, both streams.
    std::string Output() const { return ReadFile(base_ / "stdout") + ReadFile(base_ / "stderr"); }

    // The user's files and the given paths stay as they are while check runs.
    void ExpectUnchanged(std::vector<fs::path> kept, const std::function<void()>& check) const {
        kept.insert(kept.end(), usersFiles_.begin(), usersFiles_.end());
        const Snapshots before = SnapshotAll(kept);
        check();
        ExpectAsBefore(before);
    }

    static void WriteList(const fs::path& file, const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) {
            text += line + "\r\n";
        }
        fs::remove(file);
        WriteFile(file, text);
    }

    static std::string LastLine(const std::string& out) {
        std::vector<std::string> lines;
        std::string line;
        for (char c : out) {
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else if (c != '\r') {
                line += c;
            }
        }
        return lines.empty() ? "" : lines.back();
    }

    fs::path Apps() const { return home_ / ".local/share/applications"; }
    fs::path Default() const { return home_ / ".local/opt/Ostrel"; }

    fs::path root_, base_, home_, payload_, outside_;
    // The user's own files of the case, which no case may change.
    std::vector<fs::path> usersFiles_;
    // $XDG_RUNTIME_DIR and $TMPDIR of the programs run: base_/run unless a case says otherwise.
    fs::path runtimeDir_, temporaryDir_;
    // "Within seconds": a run that takes longer is ended and fails the case.
    std::chrono::seconds runLimit_{30};
};
using AttackTable = AttackTest;

inline constexpr const char* kUninstalled = "----- Ostrel has been uninstalled. -----";
inline constexpr const char* kIncomplete =
    "----- Ostrel has not been completely uninstalled. -----";

}  // namespace ostrel::testing
