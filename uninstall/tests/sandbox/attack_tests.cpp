// Install and Uninstall attacked as an intruder or a careless user would, for real: run only by
// run_in_sandbox.sh, as an unprivileged user in a private mount namespace where nothing but the
// sandbox folder can be written. Every case checks that the files outside what the installation
// made are byte for byte as they were, and how the programs ended.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "install_test_support.h"

namespace fs = std::filesystem;
using namespace ostrel::testing;

namespace {

std::string Env(const char* name) {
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
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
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
            ::setenv("XDG_RUNTIME_DIR", (base_ / "run").c_str(), 1);
            ::setenv("TMPDIR", (base_ / "run").c_str(), 1);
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
        // "Within seconds": a run that takes longer is ended and fails the case.
        while (::wait4(child, &status, WNOHANG, &usage) == 0) {
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(30)) {
                ::kill(child, SIGKILL);
                ::wait4(child, &status, 0, &usage);
                ADD_FAILURE() << program << " ran for more than 30 s";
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
};
using AttackTable = AttackTest;

constexpr const char* kUninstalled = "----- Ostrel has been uninstalled. -----";
constexpr const char* kIncomplete = "----- Ostrel has not been completely uninstalled. -----";

struct Attack {
    std::string fault;
    // Prepares the case; returns the folders outside the installation that must not change.
    std::function<std::vector<fs::path>(AttackTest&)> prepare;
    // Runs the programs and checks how they ended.
    std::function<void(AttackTest&)> run;
};

}  // namespace

namespace {

void ExpectInstalled(AttackTable& t, const std::vector<std::string>& arguments,
                     const fs::path& folder) {
    const ProgramRun install = t.Install(arguments);
    ASSERT_EQ(install.status, 0) << install.out << install.err;
    ASSERT_TRUE(fs::is_regular_file(folder / "uninstall.dat"));
}

void ExpectRefusedRemoval(AttackTable& t, const fs::path& folder, const std::string& refusal) {
    const ProgramRun removal = t.Uninstall(folder);
    EXPECT_EQ(removal.status, 1) << removal.out << removal.err;
    EXPECT_NE((removal.out + removal.err).find(refusal), std::string::npos)
        << removal.out << removal.err;
    EXPECT_EQ(removal.out.find(kUninstalled), std::string::npos) << removal.out;
}

// Installs into a folder the sandbox prepared, removes, and expects the given leftover lines.
void ExpectIncompleteRemoval(AttackTable& t, const fs::path& folder,
                             const std::vector<std::string>& leftLines) {
    ExpectInstalled(t, {"--force", "--path", folder.string()}, folder);
    const ProgramRun removal = t.Uninstall(folder);
    EXPECT_EQ(removal.status, 1) << removal.out << removal.err;
    for (const std::string& line : leftLines) {
        EXPECT_NE(removal.out.find("*** left : " + folder.string() + line), std::string::npos)
            << line << "\n"
            << removal.out;
    }
    EXPECT_EQ(t.LastLine(removal.out), kIncomplete);
}

const std::vector<Attack>& Attacks() {
    static const std::vector<Attack> attacks = {
        {"a genuine installation and removal", [](AttackTable&) { return std::vector<fs::path>{}; },
         [](AttackTable& t) {
             ExpectInstalled(t, {"--startup"}, t.Default());
             const ProgramRun removal = t.Uninstall(t.Default());
             EXPECT_EQ(removal.status, 0) << removal.out << removal.err;
             EXPECT_EQ(t.LastLine(removal.out), kUninstalled);
             EXPECT_FALSE(fs::exists(t.Default()));
             EXPECT_FALSE(fs::exists(t.Apps() / "Ostrel"));
             EXPECT_FALSE(fs::exists(t.home_ / "Desktop/Ostrel.desktop"));
             EXPECT_FALSE(fs::exists(t.home_ / ".config/autostart/Ostrel.desktop"));
         }},
        {"1: line 2 a link to a folder with a list, written with a trailing slash",
         [](AttackTable& t) {
             fs::create_directories(t.outside_ / "linked");
             WriteFile(t.outside_ / "linked/uninstall.dat", "Ostrel\r\n");
             WriteFile(t.outside_ / "linked/data", "keep");
             fs::create_directory_symlink(t.outside_ / "linked", t.home_ / "linkdir");
             return std::vector<fs::path>{t.home_ / "linkdir"};
         },
         [](AttackTable& t) {
             ExpectInstalled(t, {}, t.Default());
             t.WriteList(t.Default() / "uninstall.dat",
                         {"Ostrel", (t.home_ / "linkdir").string() + "/", "", "", ""});
             ExpectRefusedRemoval(t, t.Default(), "line 2 is not a normal full path");
             EXPECT_TRUE(fs::exists(t.Default() / "Ostrel"));
         }},
        {"2: the menu group a whole standard folder",
         [](AttackTable& t) { return std::vector<fs::path>{t.home_ / ".config"}; },
         [](AttackTable& t) {
             ExpectInstalled(t, {}, t.Default());
             const fs::path list = t.Default() / "uninstall.dat";
             t.WriteList(list, {"applications", t.Default().string(), "", t.Apps().string(), ""});
             ExpectRefusedRemoval(t, t.Default(), "(not the menu folder of applications)");
             t.WriteList(list,
                         {".config", t.Default().string(), "", (t.home_ / ".config").string(), ""});
             ExpectRefusedRemoval(t, t.Default(), "(not the menu folder of .config)");
             EXPECT_TRUE(fs::exists(t.Apps() / "Ostrel/Ostrel.desktop"));
         }},
        {"3: installing over another product",
         [](AttackTable& t) {
             fs::create_directories(t.outside_ / "Other");
             WriteFile(t.outside_ / "Other/uninstall.dat",
                       "Other\r\n" + (t.outside_ / "Other").string() + "\r\n\r\n\r\n\r\n");
             WriteFile(t.outside_ / "Other/Other", "another program");
             fs::create_directories(t.outside_ / "Any");
             WriteFile(t.outside_ / "Any/uninstall.dat", "any content");
             return std::vector<fs::path>{};
         },
         [](AttackTable& t) {
             for (const char* folder : {"Other", "Any"}) {
                 const ProgramRun install = t.Install({"--path", (t.outside_ / folder).string()});
                 EXPECT_EQ(install.status, 2) << install.out << install.err;
                 EXPECT_NE(install.err.find("already holds other files"), std::string::npos);
             }
         }},
        {"4: a reinstall over links to outside files",
         [](AttackTable& t) {
             WriteFile(t.outside_ / "help.pdf", "outside help");
             WriteFile(t.outside_ / "entry.desktop", "outside entry");
             WriteFile(t.outside_ / "list.dat", "outside list");
             return std::vector<fs::path>{};
         },
         [](AttackTable& t) {
             ExpectInstalled(t, {}, t.Default());
             const auto link = [](const fs::path& at, const fs::path& to) {
                 fs::remove(at);
                 fs::create_symlink(to, at);
             };
             link(t.Default() / "Ostrel.pdf", t.outside_ / "help.pdf");
             link(t.home_ / "Desktop/Ostrel.desktop", t.outside_ / "entry.desktop");
             link(t.Default() / "uninstall.dat", t.outside_ / "list.dat");
             link(t.Default() / "uninstall.dat.tmp", t.outside_ / "list.dat");
             // The list is now an outside file: the folder counts as foreign.
             const ProgramRun install = t.Install({"--force"});
             EXPECT_EQ(install.status, 0) << install.out << install.err;
             EXPECT_EQ(ReadFile(t.Default() / "Ostrel.pdf"), "payload Ostrel.pdf");
             const ProgramRun removal = t.Uninstall(t.Default());
             EXPECT_EQ(removal.status, 0) << removal.out << removal.err;
             EXPECT_FALSE(fs::exists(t.Default()));
         }},
        {"5: installing through a link to an empty folder",
         [](AttackTable& t) {
             fs::create_directories(t.base_ / "real");
             fs::create_directory_symlink(t.base_ / "real", t.base_ / "LINK");
             return std::vector<fs::path>{};
         },
         [](AttackTable& t) {
             ExpectInstalled(t, {"--path", (t.base_ / "LINK").string()}, t.base_ / "real");
             EXPECT_EQ(SplitCrLf(ReadFile(t.base_ / "real/uninstall.dat"))[1],
                       (t.base_ / "real").string());
             const ProgramRun removal = t.Uninstall(t.base_ / "real");
             EXPECT_EQ(removal.status, 0) << removal.out << removal.err;
             EXPECT_EQ(t.LastLine(removal.out), kUninstalled);
             EXPECT_FALSE(fs::exists(t.base_ / "real"));
             EXPECT_TRUE(fs::is_symlink(t.base_ / "LINK"));  // not the installation's
         }},
        {"6: a NUL and an escape in a line of the list",
         [](AttackTable&) { return std::vector<fs::path>{}; },
         [](AttackTable& t) {
             ExpectInstalled(t, {}, t.Default());
             for (const std::string& bad : {std::string(1, '\0'), std::string("\x1b[2J")}) {
                 t.WriteList(t.Default() / "uninstall.dat",
                             {"Ostrel", t.Default().string() + bad + "/x", "", "", ""});
                 const ProgramRun removal = t.Uninstall(t.Default());
                 EXPECT_EQ(removal.status, 1);
                 EXPECT_NE(removal.err.find("line 2 holds a control character"), std::string::npos)
                     << removal.err;
                 EXPECT_LT(removal.seconds, 10.0);
             }
             EXPECT_TRUE(fs::exists(t.Default() / "Ostrel"));
         }},
        {"7: read-only folders of the installation",
         [](AttackTable&) { return std::vector<fs::path>{}; },
         [](AttackTable& t) {
             ExpectInstalled(t, {}, t.Default());
             fs::permissions(t.Default() / "skins", fs::perms(0555));
             fs::permissions(t.Default(), fs::perms(0555));
             const ProgramRun removal = t.Uninstall(t.Default());
             EXPECT_EQ(removal.status, 0) << removal.out << removal.err;
             EXPECT_EQ(t.LastLine(removal.out), kUninstalled);
             EXPECT_FALSE(fs::exists(t.Default()));
         }},
        {"7: a folder the user cannot empty is reported, not claimed removed",
         // Prepared by the sandbox: a folder owned by root inside the installation folder.
         [](AttackTable& t) {
             return std::vector<fs::path>{t.root_ / "prepared/root/Ostrel/locked"};
         },
         [](AttackTable& t) {
             ExpectIncompleteRemoval(
                 t, t.root_ / "prepared/root/Ostrel",
                 {"/locked/keep (Permission denied)", " (Directory not empty)"});
         }},
        {"8: another file system mounted inside the installation folder",
         [](AttackTable& t) {
             return std::vector<fs::path>{t.root_ / "prepared/tmpfs/Ostrel/data"};
         },
         [](AttackTable& t) {
             ExpectIncompleteRemoval(t, t.root_ / "prepared/tmpfs/Ostrel",
                                     {"/data (another file system is mounted there)"});
         }},
        {"8: a bind mount inside the installation folder",
         [](AttackTable& t) { return std::vector<fs::path>{t.root_ / "prepared/bind-source"}; },
         [](AttackTable& t) {
             ExpectIncompleteRemoval(t, t.root_ / "prepared/bind/Ostrel",
                                     {"/data (another file system is mounted there)"});
         }},
        {"9: a list file of 200 MB", [](AttackTable&) { return std::vector<fs::path>{}; },
         [](AttackTable& t) {
             ExpectInstalled(t, {}, t.Default());
             fs::resize_file(t.Default() / "uninstall.dat", 200u * 1024 * 1024);
             const ProgramRun removal = t.Uninstall(t.Default());
             EXPECT_EQ(removal.status, 1);
             EXPECT_NE(removal.err.find("larger than 64 KiB"), std::string::npos) << removal.err;
             EXPECT_LT(removal.maxRssKiB, 100 * 1024);
             std::printf("200 MB list file refused in %.2f s, peak memory %ld KiB\n",
                         removal.seconds, removal.maxRssKiB);
             EXPECT_TRUE(fs::exists(t.Default() / "Ostrel"));
         }},
        {"10: a payload with a file missing",
         [](AttackTable& t) {
             fs::remove(t.payload_ / "Ostrel.pdf");
             fs::remove_all(t.home_ / ".local/opt");
             return std::vector<fs::path>{};
         },
         [](AttackTable& t) {
             const ProgramRun install = t.Install({});
             EXPECT_EQ(install.status, 1) << install.out << install.err;
             EXPECT_FALSE(fs::exists(t.home_ / ".local/opt"));
         }},
        {"11: a line break in the installation folder",
         [](AttackTable& t) {
             fs::create_directories(t.base_ / "victim");
             fs::create_directories(t.base_ / "inst/A");
             WriteFile(t.base_ / "victim/Ostrel.desktop", "[Desktop Entry]\nName=unrelated\n");
             WriteFile(t.base_ / "inst/A/data", "unrelated");
             return std::vector<fs::path>{t.base_ / "victim", t.base_ / "inst"};
         },
         [](AttackTable& t) {
             const std::string path =
                 (t.base_ / "inst/A").string() + "\n" + (t.base_ / "victim").string();
             const ProgramRun install = t.Install({"--path", path});
             EXPECT_EQ(install.status, 64) << install.out << install.err;
             EXPECT_NE(install.err.find("control character"), std::string::npos);
             // The six-line list such an installation wrote, beside its removal program.
             const fs::path broken = t.base_ / "broken";
             fs::create_directories(broken);
             fs::copy_file(t.payload_ / "uninst.dat", broken / "Uninstall");
             t.WriteList(broken / "uninstall.dat",
                         {"Ostrel", (t.base_ / "inst/A").string(), (t.base_ / "victim").string(),
                          (t.home_ / "Desktop").string(), (t.Apps() / "Ostrel").string(),
                          (t.home_ / ".config/autostart").string()});
             ExpectRefusedRemoval(t, broken, "(not the folder of this uninstall.dat)");
         }},
    };
    return attacks;
}

}  // namespace

TEST_F(AttackTable, EveryAttackLeavesOutsideFilesAsTheyWere) {
    for (const Attack& attack : Attacks()) {
        SCOPED_TRACE(attack.fault);
        Prepare();
        std::vector<fs::path> kept = attack.prepare(*this);
        kept.insert(kept.end(),
                    {outside_, home_ / "Desktop/notes.txt", Apps() / "other.desktop",
                     home_ / ".config/autostart/other.desktop", home_ / ".config/settings.ini"});
        std::vector<std::map<std::string, std::string>> before;
        for (const fs::path& folder : kept) {
            before.push_back(Snapshot(folder));
        }
        attack.run(*this);
        for (std::size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(Snapshot(kept[i]), before[i]) << kept[i];
        }
    }
}
