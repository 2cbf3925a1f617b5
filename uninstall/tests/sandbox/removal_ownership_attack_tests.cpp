// The removal attacked for what it takes away, for real (see attack_fixture.h): only what the
// installation made goes; whatever others put into those folders since stays and is named; a
// temporary folder another user controls, or one that cannot run programs, never runs the
// copy; what cannot be deleted is reported; large and deep trees end within seconds.

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "attack_fixture.h"
#include "created_items_for_tests.h"
#include "install_test_support.h"

namespace fs = std::filesystem;
using namespace ostrel::testing;
using ostrel::CreatedItem;
using ostrel::CreatedRoot;

namespace {

class RemovalOwnershipAttack : public AttackTest {
  protected:
    void SetUp() override {
        AttackTest::SetUp();
        Prepare();
        before_ = SnapshotAll(usersFiles_);
    }
    void TearDown() override { ExpectAsBefore(before_); }

    // Installs as the user would and makes sure the list records what the installation made.
    void Installed(const std::vector<std::string>& arguments, const fs::path& folder) {
        const ProgramRun install = Install(arguments);
        ASSERT_EQ(install.status, 0) << install.out << install.err;
        RecordCreatedItemsIfMissing(folder / "uninstall.dat");
    }

    static bool HasLine(const ProgramRun& run, const std::string& line) {
        return ("\n" + run.out).find("\n" + line + "\n") != std::string::npos;
    }
    static std::string Stays(const std::vector<fs::path>& folders) {
        std::string text;
        for (const fs::path& folder : folders) {
            text += (text.empty() ? "" : ", ") + folder.string();
        }
        return "----- Ostrel has not been completely uninstalled: " + text +
               (folders.size() == 1 ? " stays" : " stay") + ". -----";
    }

    Snapshots before_;
};

// The user's and other programs' files, as a map from path to content, to compare after.
std::map<fs::path, std::string> WriteOthersFiles(const fs::path& folder,
                                                 const std::vector<std::string>& names) {
    std::map<fs::path, std::string> files;
    for (const std::string& name : names) {
        fs::create_directories((folder / name).parent_path());
        WriteFile(folder / name, "not installed: " + name);
        files[folder / name] = "not installed: " + name;
    }
    return files;
}

void ExpectContentsUnchanged(const std::map<fs::path, std::string>& files) {
    for (const auto& [path, content] : files) {
        EXPECT_EQ(ReadFile(path), content) << path;
    }
}

TEST_F(RemovalOwnershipAttack, AFolderFilledLaterByOtherProgramsIsKept) {
    // The installation made ~/Apps; other programs keep their files there since.
    const fs::path apps = home_ / "Apps";
    Installed({"--path", apps.string()}, apps);
    const auto others = WriteOthersFiles(apps, {"keyrings/login.keyring", "bin/backup.sh"});
    const ProgramRun removal = Uninstall(apps);
    EXPECT_EQ(removal.status, 2) << removal.out << removal.err;
    EXPECT_TRUE(HasLine(removal, "*** kept : " + (apps / "bin").string() + " (not installed)"))
        << removal.out;
    EXPECT_TRUE(
        HasLine(removal, "*** kept : " + (apps / "keyrings").string() + " (not installed)"));
    EXPECT_EQ(LastLine(removal.out), Stays({apps}));
    ExpectContentsUnchanged(others);
    EXPECT_EQ(FolderNames(apps), (std::vector<std::string>{"bin", "keyrings"}));
    EXPECT_FALSE(fs::exists(Apps() / "Ostrel"));
    EXPECT_FALSE(fs::exists(home_ / "Desktop/Ostrel.desktop"));
}

TEST_F(RemovalOwnershipAttack, TheUsersOwnSkinAndDocumentInTheInstallationFolderAreKept) {
    Installed({}, Default());
    const auto mine =
        WriteOthersFiles(Default(), {"skins/mine.osk", "skins/mine.bmp", "notes.odt"});
    const ProgramRun removal = Uninstall(Default());
    EXPECT_EQ(removal.status, 2) << removal.out << removal.err;
    for (const char* kept : {"/skins/mine.bmp", "/skins/mine.osk", "/notes.odt"}) {
        EXPECT_TRUE(
            HasLine(removal, "*** kept : " + Default().string() + kept + " (not installed)"))
            << kept << "\n"
            << removal.out;
    }
    EXPECT_TRUE(HasLine(removal, "*** kept : " + Default().string() + "/skins (not empty)"));
    EXPECT_EQ(LastLine(removal.out), Stays({Default()}));
    ExpectContentsUnchanged(mine);
    EXPECT_EQ(FolderNames(Default()), (std::vector<std::string>{"notes.odt", "skins"}));
    EXPECT_EQ(FolderNames(Default() / "skins"), (std::vector<std::string>{"mine.bmp", "mine.osk"}));
}

TEST_F(RemovalOwnershipAttack, AMenuFolderThatWasThereAndAnotherInstallationsEntriesAreKept) {
    const fs::path a = home_ / "A", b = home_ / "B";
    Installed({"--path", a.string()}, a);
    // B, installed later elsewhere, made the menu entries start its own programs.
    Installed({"--path", b.string(), "--force"}, b);
    const std::string bEntry = ReadFile(Apps() / "Ostrel/Ostrel.desktop");
    ASSERT_NE(bEntry.find(b.string()), std::string::npos);
    // The user keeps an entry of their own in the same menu folder.
    const auto mine = WriteOthersFiles(Apps() / "Ostrel", {"mine.desktop"});

    const ProgramRun removeA = Uninstall(a);
    EXPECT_EQ(removeA.status, 2) << removeA.out << removeA.err;
    const std::string group = (Apps() / "Ostrel").string();
    EXPECT_TRUE(HasLine(
        removeA, "*** kept : " + group + "/Ostrel.desktop (does not start this installation)"))
        << removeA.out;
    EXPECT_TRUE(HasLine(removeA, "*** kept : " + group + "/mine.desktop (not installed)"));
    EXPECT_FALSE(fs::exists(a));
    EXPECT_EQ(ReadFile(Apps() / "Ostrel/Ostrel.desktop"), bEntry);
    EXPECT_TRUE(fs::exists(Apps() / "Ostrel/Uninstall.desktop"));
    ExpectContentsUnchanged(mine);

    // B's own removal still works, and the user's entry still stays.
    const ProgramRun removeB = Uninstall(b);
    EXPECT_TRUE(HasLine(removeB, "del : " + group + "/Ostrel.desktop")) << removeB.out;
    EXPECT_FALSE(fs::exists(b));
    EXPECT_EQ(FolderNames(Apps() / "Ostrel"), std::vector<std::string>{"mine.desktop"});
    ExpectContentsUnchanged(mine);
}

// The modification time of a folder, which any entry made or removed in it changes.
std::optional<timespec> ChangedAt(const fs::path& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return info.st_mtim;
}

TEST_F(RemovalOwnershipAttack, TemporaryFoldersOthersCanChangeNeverHoldTheCopy) {
    Installed({}, Default());
    // One owned by another user and writable by all; one of the user's, writable by all.
    const fs::path foreign = root_ / "prepared/foreign-run";
    const fs::path open = base_ / "open";
    fs::create_directories(open);
    fs::permissions(open, fs::perms(0777), fs::perm_options::replace);
    const auto foreignBefore = ChangedAt(foreign), openBefore = ChangedAt(open);
    ASSERT_TRUE(foreignBefore && openBefore);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

    runtimeDir_ = foreign;
    temporaryDir_ = open;
    // With no safe folder left (/tmp is read-only here), nothing runs and nothing is removed.
    const ProgramRun refused = Uninstall(Default());
    EXPECT_EQ(refused.status, 1) << refused.out << refused.err;
    EXPECT_NE(
        refused.err.find(foreign.string() + " (" + foreign.string() + " belongs to another user)"),
        std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find(open.string() + " (" + open.string() +
                               " is writable by others (everyone))"),
              std::string::npos)
        << refused.err;
    EXPECT_TRUE(fs::exists(Default() / "Ostrel"));

    // With a private folder after them, that one is used.
    temporaryDir_ = base_ / "run";
    const ProgramRun removal = Uninstall(Default());
    EXPECT_EQ(removal.status, 0) << removal.out << removal.err;
    EXPECT_FALSE(fs::exists(Default()));
    const auto foreignAfter = ChangedAt(foreign), openAfter = ChangedAt(open);
    EXPECT_TRUE(foreignAfter && foreignAfter->tv_sec == foreignBefore->tv_sec &&
                foreignAfter->tv_nsec == foreignBefore->tv_nsec);
    EXPECT_TRUE(openAfter && openAfter->tv_sec == openBefore->tv_sec &&
                openAfter->tv_nsec == openBefore->tv_nsec);
    EXPECT_TRUE(FolderNames(base_ / "run").empty());
}

TEST_F(RemovalOwnershipAttack, EntriesThatCannotBeDeletedAreReportedAsFailures) {
    Installed({"--startup"}, Default());
    const fs::path autostart = home_ / ".config/autostart";
    fs::permissions(autostart, fs::perms(0555), fs::perm_options::replace);
    const ProgramRun removal = Uninstall(Default());
    fs::permissions(autostart, fs::perms(0755), fs::perm_options::replace);
    EXPECT_EQ(removal.status, 2) << removal.out << removal.err;
    EXPECT_TRUE(HasLine(
        removal, "*** left : " + (autostart / "Ostrel.desktop").string() + " (Permission denied)"))
        << removal.out;
    EXPECT_EQ(LastLine(removal.out), Stays({autostart}));
    EXPECT_TRUE(fs::exists(autostart / "Ostrel.desktop"));
    EXPECT_FALSE(fs::exists(Default()));
}

TEST_F(RemovalOwnershipAttack, ATemporaryFolderMountedNoexecIsLeftCleanForAnother) {
    Installed({}, Default());
    const fs::path noexec = root_ / "prepared/noexec";
    runtimeDir_ = temporaryDir_ = noexec;
    const ProgramRun failed = Uninstall(Default());
    EXPECT_EQ(failed.status, 1) << failed.out << failed.err;
    EXPECT_NE(failed.err.find("cannot be started (Permission denied)"), std::string::npos)
        << failed.err;
    EXPECT_TRUE(FolderNames(noexec).empty());
    EXPECT_TRUE(fs::exists(Default() / "Ostrel"));

    temporaryDir_ = base_ / "run";
    const ProgramRun removal = Uninstall(Default());
    EXPECT_EQ(removal.status, 0) << removal.out << removal.err;
    EXPECT_FALSE(fs::exists(Default()));
    EXPECT_TRUE(FolderNames(noexec).empty());
    EXPECT_TRUE(FolderNames(base_ / "run").empty());
}

TEST_F(RemovalOwnershipAttack, SixteenThousandSubfoldersEndWithinSeconds) {
    Installed({}, Default());
    // The user's 16,000 folders in the skins folder stay; the listed ones go.
    for (int i = 0; i < 16000; ++i) {
        fs::create_directory(Default() / "skins" / ("user" + std::to_string(i)));
    }
    std::vector<CreatedItem> made;
    for (int i = 0; i < 2000; ++i) {
        fs::create_directory(Default() / ("s" + std::to_string(i)));
        made.push_back({true, CreatedRoot::Install, "s" + std::to_string(i)});
    }
    AddCreatedItems(Default() / "uninstall.dat", made);
    const ProgramRun removal = Uninstall(Default());
    std::printf("16,000 kept and 2,000 listed subfolders: removal in %.2f s\n", removal.seconds);
    EXPECT_EQ(removal.status, 2) << removal.err;
    EXPECT_TRUE(
        HasLine(removal, "*** kept : " + Default().string() + "/skins/user9999 (not installed)"));
    EXPECT_EQ(LastLine(removal.out), Stays({Default()}));
    EXPECT_EQ(FolderNames(Default()), std::vector<std::string>{"skins"});
    EXPECT_EQ(FolderNames(Default() / "skins").size(), 16000u);
    fs::remove_all(Default());
}

// Makes a chain of depth folders "a" under folder, by descriptors (its path is far too long for
// one call); returns a descriptor of the deepest.
int MakeChain(const fs::path& folder, int depth) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    for (int i = 0; i < depth && fd >= 0; ++i) {
        ::mkdirat(fd, "a", 0755);
        const int next = ::openat(fd, "a", O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
    }
    return fd;
}

// Removes such a chain from the bottom up, one descriptor at a time, which the sandbox's final
// rm -rf would take long for.
void RemoveChain(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    int depth = 0;
    for (int next; fd >= 0 && (next = ::openat(fd, "a", O_RDONLY | O_DIRECTORY)) >= 0; ++depth) {
        ::close(fd);
        fd = next;
    }
    for (; depth > 0 && fd >= 0; --depth) {
        const int up = ::openat(fd, "..", O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = up;
        ::unlinkat(fd, "a", AT_REMOVEDIR);
    }
    ::close(fd);
}

int ChainDepth(const fs::path& folder) {
    int depth = 0;
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    for (int next; fd >= 0 && (next = ::openat(fd, "a", O_RDONLY | O_DIRECTORY)) >= 0; ++depth) {
        ::close(fd);
        fd = next;
    }
    ::close(fd);
    return depth;
}

TEST_F(RemovalOwnershipAttack, AChainThirtyThousandFoldersDeepEndsWithTheClosingLine) {
    Installed({}, Default());
    constexpr int kDepth = 30000;
    // The user's chain is kept whole; a listed file at its bottom is still found and deleted.
    const int deepest = MakeChain(Default(), kDepth);
    ASSERT_GE(deepest, 0);
    ASSERT_EQ(::close(::openat(deepest, "f", O_WRONLY | O_CREAT, 0644)), 0);
    ::close(deepest);
    std::string bottom;
    for (int i = 0; i < kDepth; ++i) {
        bottom += "a/";
    }
    AddCreatedItems(Default() / "uninstall.dat", {{false, CreatedRoot::Install, bottom + "f"}});
    // Each of the 60,000 steps down and up is a few calls on the file system, which a busy
    // machine makes slow: the case is about ending properly, not about speed.
    runLimit_ = std::chrono::seconds(180);
    const ProgramRun removal = Uninstall(Default());
    std::printf("a chain %d folders deep: removal in %.2f s, peak memory %ld KiB\n", kDepth,
                removal.seconds, removal.maxRssKiB);
    EXPECT_EQ(removal.status, 2) << removal.err;
    EXPECT_TRUE(HasLine(removal, "del : " + Default().string() + "/" + bottom + "f"));
    EXPECT_TRUE(HasLine(removal, "*** kept : " + Default().string() + "/a (not installed)"));
    EXPECT_EQ(LastLine(removal.out), Stays({Default()}));
    EXPECT_EQ(ChainDepth(Default()), kDepth);
    RemoveChain(Default());
}

// The processes whose command line is exactly these arguments.
std::vector<pid_t> ProcessesRunning(const std::vector<std::string>& arguments) {
    std::string wanted;
    for (const std::string& argument : arguments) {
        wanted += argument + '\0';
    }
    std::vector<pid_t> found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        // A process may end while it is read: its file then fails to read.
        std::string line;
        try {
            std::ifstream in(entry.path() / "cmdline", std::ios::binary);
            line.assign(std::istreambuf_iterator<char>(in), {});
        } catch (const std::exception&) {
            continue;
        }
        if (line == wanted) {
            found.push_back(std::stoi(name));
        }
    }
    return found;
}

TEST_F(RemovalOwnershipAttack, TheWindowModesFirstStageStartsTheCopyDetached) {
    Installed({}, Default());
    // As the menu entry starts it: no --silent. The first stage ends at once; its copy waits
    // for the answer to its question.
    const ProgramRun first = Run(Default() / "Uninstall", {});
    EXPECT_EQ(first.status, 0) << first.out << first.err;
    EXPECT_LT(first.seconds, 10.0);
    const std::vector<std::string> folders = FolderNames(base_ / "run");
    ASSERT_EQ(folders.size(), 1u);
    const fs::path copy = base_ / "run" / folders[0] / "uninst_tmp";
    const std::vector<std::string> arguments{copy.string(), (Default() / "uninstall.dat").string()};
    std::vector<pid_t> copies;
    for (int i = 0; i < 250 && copies.empty(); ++i) {
        copies = ProcessesRunning(arguments);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(copies.size(), 1u);
    const fs::path process = "/proc/" + std::to_string(copies[0]);
    // Its own session, no terminal and no streams of the first stage.
    EXPECT_NE(::getsid(copies[0]), ::getsid(0));
    EXPECT_EQ(fs::read_symlink(process / "fd/1"), "/dev/null");
    EXPECT_EQ(fs::read_symlink(process / "fd/2"), "/dev/null");
    ::kill(copies[0], SIGKILL);
    for (int i = 0; i < 250 && fs::exists(process); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Nothing is removed before the question is answered.
    EXPECT_TRUE(fs::exists(Default() / "Ostrel"));
    fs::remove_all(base_ / "run" / folders[0]);
}

}  // namespace
