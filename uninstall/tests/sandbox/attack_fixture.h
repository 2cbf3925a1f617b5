#pragma once

// The fixture of the attacks on Install and Uninstall: run only by run_in_sandbox.sh, as an
// unprivileged user in a private mount namespace where nothing but the sandbox folder can be
// written. Each case gets a fresh home, payload and outside folder.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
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

class AttackTest : public ::testing::Test {
  public:
    void SetUp() override {
        root_ = Env("OSTREL_SANDBOX_ROOT");
        if (root_.empty() || ::geteuid() == 0) {
            GTEST_FAIL() << "run only through run_in_sandbox.sh, never against real files";
        }
    }

    // A fresh home, payload and outside folder for one case.
    void Prepare() {
        static int caseNumber = 0;
        base_ = root_ / "cases" / std::to_string(++caseNumber);
        home_ = base_ / "home";
        payload_ = base_ / "medium";
        outside_ = base_ / "outside";
        for (const fs::path& folder :
             {home_ / "Desktop", home_ / ".local/share/applications", home_ / ".config/autostart",
              payload_, outside_ / "docs", base_ / "run"}) {
            fs::create_directories(folder);
        }
        fs::permissions(base_ / "run", fs::perms::owner_all, fs::perm_options::replace);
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
        WriteFile(home_ / ".local/share/applications/other.desktop", "[Desktop Entry]\n");
        WriteFile(home_ / ".config/autostart/other.desktop", "[Desktop Entry]\n");
        WriteFile(home_ / ".config/settings.ini", "a=1");
    }

    ProgramRun Run(const fs::path& program, const std::vector<std::string>& arguments) {
        std::vector<std::string> storage{program.string()};
        storage.insert(storage.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv = ArgumentPointers(storage);
        const fs::path out = base_ / "stdout", err = base_ / "stderr";
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = ::fork();
        if (child == 0) {
            ::setenv("HOME", home_.c_str(), 1);
            ::setenv("XDG_DATA_HOME", (home_ / ".local/share").c_str(), 1);
            ::setenv("XDG_CONFIG_HOME", (home_ / ".config").c_str(), 1);
            ::setenv("XDG_RUNTIME_DIR", runtimeDir_.c_str(), 1);
            ::setenv("TMPDIR", temporaryDir_.c_str(), 1);
            ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
            ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
            if (::chdir(payload_.c_str()) == 0) {
                ::execv(argv[0], argv.data());
            }
            ::_exit(127);
        }
        ProgramRun run;
        int status = 0;
        rusage usage{};
        while (::wait4(child, &status, WNOHANG, &usage) == 0) {
            if (std::chrono::steady_clock::now() - start > runLimit_) {
                ::kill(child, SIGKILL);
                ::wait4(child, &status, 0, &usage);
                ADD_FAILURE() << program << " ran for more than " << runLimit_.count() << " s";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.maxRssKiB = usage.ru_maxrss;
        run.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.out = ReadFile(out);
        run.err = ReadFile(err);
        return run;
    }

    ProgramRun Install(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "--silent");
        return Run(payload_ / "Install", arguments);
    }

    // The installed removal program, started as the menu entry starts it: both stages.
    ProgramRun Uninstall(const fs::path& folder) { return Run(folder / "Uninstall", {"--silent"}); }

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
