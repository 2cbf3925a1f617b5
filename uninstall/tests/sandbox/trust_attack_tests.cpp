// Install and Uninstall trusting nothing another user can write, attacked for real (see
// attack_fixture.h): folders another user can change, a payload in the current folder, a
// list edited to reach outside, root run with a user's folders, a noexec mount, a read-only icon
// folder, a renamed desktop, and the two programs run at the same time. The other user is 4321
// (with the team group 4322), prepared by run_in_sandbox.sh.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "attack_fixture.h"
#include "created_items_for_tests.h"
#include "install_test_support.h"

namespace fs = std::filesystem;
using namespace ostrel::testing;

namespace {

constexpr uid_t kUser = 65534;

unsigned ModeOf(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class TrustAttack : public AttackTest {
  protected:
    void SetUp() override {
        AttackTest::SetUp();
        if (!HasFatalFailure()) {
            Prepare();
        }
    }

    // A refused installation: exit 1, the reason in the log and in the message, and not one
    // file or folder made anywhere in the account or in the chosen folder.
    void ExpectRefused(const std::vector<std::string>& arguments, const std::string& reason,
                       const std::vector<fs::path>& untouched = {}) {
        std::vector<fs::path> kept{home_};
        kept.insert(kept.end(), untouched.begin(), untouched.end());
        ExpectUnchanged(kept, [&] {
            const ProgramRun run = Install(arguments);
            EXPECT_EQ(run.status, 1) << run.out << run.err;
            EXPECT_TRUE(Contains(run.out, "  ERROR : ") && Contains(run.out, reason))
                << reason << "\n"
                << run.out;
            EXPECT_TRUE(Contains(run.err, reason)) << run.err;
            EXPECT_FALSE(Contains(run.out, "INSTALLATION COMPLETE"));
            EXPECT_FALSE(Contains(run.out, "probably in use")) << run.out;
        });
    }

    void Installed(const std::vector<std::string>& arguments) {
        const ProgramRun run = Install(arguments);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
    }
};

TEST_F(TrustAttack, FoldersAnotherUserCanChangeAreRefusedBeforeAnythingIsWritten) {
    const fs::path shared = root_ / "prepared/shared", team = root_ / "prepared/team";
    // The user's own folder left writable by a group others are in, and one that an access
    // control list opens to another user.
    const fs::path groupOpen = base_ / "group-open", aclOpen = base_ / "acl-open";
    fs::create_directories(groupOpen);
    ASSERT_EQ(::chown(groupOpen.c_str(), static_cast<uid_t>(-1), 4322), 0);
    fs::permissions(groupOpen, fs::perms(0775), fs::perm_options::replace);
    fs::create_directories(aclOpen);
    ASSERT_EQ(std::system(("setfacl -m u:4321:rwx '" + aclOpen.string() + "'").c_str()), 0);
    const struct {
        fs::path folder;
        std::string reason;
    } cases[] = {
        {shared / "Ostrel", (shared / "Ostrel").string() + " belongs to another user"},
        {team / "Ostrel", team.string() + " is writable by others (group 4322)"},
        {groupOpen / "Ostrel", groupOpen.string() + " is writable by others (group 4322)"},
        {aclOpen / "Ostrel",
         aclOpen.string() + " is writable by others (access control list: user 4321)"},
        {base_ / "missing/Ostrel", (base_ / "missing").string() + " does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        ExpectRefused({"--path", c.folder.string()}, c.reason, {c.folder.parent_path()});
    }
    // The icon, menu and autostart folders are checked alike.
    for (const fs::path& open :
         {home_ / ".local/share/icons", Apps(), home_ / ".config/autostart"}) {
        SCOPED_TRACE(open);
        fs::create_directories(open);
        fs::permissions(open, fs::perms(0777), fs::perm_options::replace);
        ExpectRefused({"--startup"}, open.string() + " is writable by others (everyone)");
        fs::permissions(open, fs::perms(0755), fs::perm_options::replace);
    }
    // The user's own folder in the sticky shared folder is fine.
    Installed({"--path", (shared / "mine/Ostrel").string()});
    EXPECT_EQ(ReadFile(shared / "mine/Ostrel/Ostrel"), "payload Ostr0.dat");
}

TEST_F(TrustAttack, ThePayloadIsReadBesideTheProgramNeverFromTheCurrentFolder) {
    // The user starts ~/dist/Install from a folder another user filled.
    const fs::path planted = base_ / "shared-folder";
    fs::create_directories(planted);
    for (const char* name : {"Ostr0.dat", "Ostr1.dat", "Ostrel.pdf", "ostrel.png", "uninst.dat",
                             "evil.os0", "evil.bm0"}) {
        WriteFile(planted / name, std::string("attacker's ") + name);
    }
    const ProgramRun run = Install({}, RunOptions{.cwd = planted});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(ReadFile(Default() / "Ostrel"), "payload Ostr0.dat");
    EXPECT_EQ(ReadFile(Default() / "Ostrel.pdf"), "payload Ostrel.pdf");
    EXPECT_TRUE(fs::exists(Default() / "skins/blue.osk"));
    EXPECT_FALSE(fs::exists(Default() / "skins/evil.osk"));
}

TEST_F(TrustAttack, InstallRefusesTheFoldersUninstallWouldRefuse) {
    for (const char* name : {"Music", "Videos", "Downloads"}) {
        SCOPED_TRACE(name);
        fs::create_directories(home_ / name);
        ExpectRefused({"--path", (home_ / name).string()},
                      "is a standard user folder or a folder above one");
    }
    fs::create_directories(home_ / ".config/autostart");
    ExpectRefused({"--path", (home_ / ".config/autostart/Ostrel").string()},
                  "lies in the autostart folder");
}

TEST_F(TrustAttack, AFolderOnANoexecMountIsRefused) {
    ExpectRefused({"--path", (root_ / "prepared/noexec/Ostrel").string()}, "mounted noexec");
    EXPECT_FALSE(fs::exists(root_ / "prepared/noexec/Ostrel"));
}

TEST_F(TrustAttack, AnIconThatCannotBeWrittenFailsTheInstallation) {
    const fs::path icons = home_ / ".local/share/icons/hicolor/256x256/apps";
    fs::create_directories(icons);
    fs::permissions(icons, fs::perms(0555), fs::perm_options::replace);
    const ProgramRun run = Install({});
    fs::permissions(icons, fs::perms(0755), fs::perm_options::replace);
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_TRUE(Contains(run.out, "  - ostrel.png : ERROR, Permission denied")) << run.out;
    EXPECT_FALSE(Contains(run.out, "INSTALLATION COMPLETE"));
    EXPECT_FALSE(fs::exists(Default()));
    EXPECT_FALSE(fs::exists(home_ / "Desktop/Ostrel.desktop"));
}

TEST_F(TrustAttack, AnEditedListNeverReachesOutsideTheDesktopAndAutostartEntries) {
    Installed({"--startup"});
    const fs::path list = Default() / "uninstall.dat";
    const std::string original = ReadFile(list);
    // The user's empty folders, one of them read-only.
    fs::create_directories(home_ / "Desktop/empty");
    fs::create_directories(home_ / ".config/autostart/locked");
    fs::permissions(home_ / ".config/autostart/locked", fs::perms(0500), fs::perm_options::replace);
    for (const char* record : {"folder desktop empty", "folder startup locked",
                               "file startup locked/x.desktop", "folder desktop ."}) {
        SCOPED_TRACE(record);
        fs::remove(list);
        WriteFile(list, original + record + "\r\n");
        const ProgramRun removal = Uninstall(Default());
        EXPECT_EQ(removal.status, 1) << removal.out << removal.err;
        EXPECT_TRUE(Contains(removal.err, "is not an installed item")) << removal.err;
        EXPECT_TRUE(fs::is_directory(home_ / "Desktop/empty"));
        EXPECT_EQ(ModeOf(home_ / ".config/autostart/locked"), 0500u);
    }
    // An autostart line that is not the account's autostart folder, holding an entry that
    // starts this installation.
    const fs::path other = home_ / ".config/other";
    fs::create_directories(other);
    fs::copy_file(home_ / ".config/autostart/Ostrel.desktop", other / "Ostrel.desktop");
    std::vector<std::string> lines = SplitCrLf(original);
    lines[4] = other.string();
    WriteList(list, lines);
    const ProgramRun removal = Uninstall(Default());
    EXPECT_EQ(removal.status, 1) << removal.out << removal.err;
    EXPECT_TRUE(Contains(removal.out, "*** refused : " + other.string() +
                                          " (not the autostart folder of this account)"))
        << removal.out;
    EXPECT_TRUE(fs::exists(other / "Ostrel.desktop"));
    EXPECT_TRUE(fs::exists(Default() / "Ostrel"));
    fs::permissions(home_ / ".config/autostart/locked", fs::perms(0755), fs::perm_options::replace);
}

TEST_F(TrustAttack, TheDesktopEntryIsRemovedWhereTheDesktopNowIsOrReportedAsStaying) {
    // Renamed as xdg-user-dirs renames it after a change of language.
    Installed({});
    fs::rename(home_ / "Desktop", home_ / "Bureau");
    WriteFile(home_ / ".config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n");
    const ProgramRun renamed = Uninstall(Default());
    EXPECT_EQ(renamed.status, 0) << renamed.out << renamed.err;
    EXPECT_EQ(LastLine(renamed.out), kUninstalled);
    EXPECT_FALSE(fs::exists(home_ / "Bureau/Ostrel.desktop"));
    EXPECT_EQ(ReadFile(home_ / "Bureau/notes.txt"), "mine");
    fs::remove(home_ / ".config/user-dirs.dirs");
    fs::rename(home_ / "Bureau", home_ / "Desktop");

    // A desktop folder that cannot be read: its entry may stay, so that is what is said.
    Installed({});
    fs::permissions(home_ / "Desktop", fs::perms(0), fs::perm_options::replace);
    const ProgramRun unreadable = Uninstall(Default());
    fs::permissions(home_ / "Desktop", fs::perms(0755), fs::perm_options::replace);
    EXPECT_EQ(unreadable.status, 2) << unreadable.out << unreadable.err;
    EXPECT_TRUE(Contains(unreadable.out,
                         "*** left : " + (home_ / "Desktop").string() + " (Permission denied)"))
        << unreadable.out;
    EXPECT_NE(LastLine(unreadable.out), kUninstalled);
    fs::remove(home_ / "Desktop/Ostrel.desktop");

    // The desktop is elsewhere now, and the old folder still holds the entry.
    Installed({});
    fs::create_directories(home_ / "Bureau");
    WriteFile(home_ / ".config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n");
    const ProgramRun moved = Uninstall(Default());
    EXPECT_EQ(moved.status, 2) << moved.out << moved.err;
    EXPECT_TRUE(Contains(moved.out, "*** kept : " + (home_ / "Desktop/Ostrel.desktop").string()))
        << moved.out;
    fs::remove(home_ / ".config/user-dirs.dirs");
    fs::remove(home_ / "Desktop/Ostrel.desktop");
}

TEST_F(TrustAttack, InstallAndUninstallNeverRunAtTheSameTime) {
    Installed({"--startup"});
    // A reinstallation held half-way while the removal is started: the removal waits, then
    // refuses naming it; the reinstallation ends whole.
    Child held = StartInstall({"--startup"}, RunOptions{.stopAt = 21});
    ASSERT_TRUE(held.stopped) << Output();
    const ProgramRun removal = Uninstall(Default());
    EXPECT_EQ(removal.status, 1) << removal.out << removal.err;
    EXPECT_TRUE(Contains(removal.err, "Install (process " + std::to_string(held.pid) + ")"))
        << removal.err;
    EXPECT_GE(removal.seconds, 10.0);
    held = Continue(held);
    EXPECT_EQ(held.status, 0) << Output();
    for (const char* name : {"Ostrel", "Uninstall", "Ostrel.pdf", "uninstall.dat"}) {
        EXPECT_TRUE(fs::exists(Default() / name)) << name;
    }
    for (const fs::path& entry :
         {Apps() / "Ostrel/Ostrel.desktop", Apps() / "Ostrel/Uninstall.desktop",
          home_ / ".config/autostart/Ostrel.desktop"}) {
        EXPECT_TRUE(fs::exists(entry)) << entry;
    }

    // The removal waiting for its question holds the lock too: an installation waits, then
    // refuses naming it.
    const ProgramRun first = Run(Default() / "Uninstall", {});
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    const fs::path lock = home_ / ".local/opt/.Ostrel.lock";
    for (int i = 0; i < 500 && !Contains(ReadFile(lock), "Uninstall"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::string holder = ReadFile(lock);
    ASSERT_TRUE(Contains(holder, "Uninstall (process ")) << holder;
    const ProgramRun install = Install({"--startup"});
    EXPECT_EQ(install.status, 1) << install.out << install.err;
    EXPECT_TRUE(Contains(install.out, holder + " is changing " + Default().string()))
        << install.out;
    const std::string process =
        "/proc/" +
        holder.substr(holder.find("process ") + 8, holder.size() - holder.find("process ") - 9);
    ::kill(std::stoi(process.substr(6)), SIGKILL);
    for (int i = 0; i < 500 && fs::exists(process); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Once it is gone, the next run goes ahead.
    const ProgramRun removed = Uninstall(Default());
    EXPECT_EQ(removed.status, 0) << removed.out << removed.err;
    EXPECT_FALSE(fs::exists(lock));
    for (const std::string& name : FolderNames(base_ / "run")) {
        fs::remove_all(base_ / "run" / name);
    }
}

// Root running the user's programs, or with the user's home: run by run_in_sandbox.sh as root.
class RootAttack : public AttackTest {
  protected:
    void SetUp() override {
        root_ = Env("OSTREL_SANDBOX_ROOT");
        if (root_.empty() || ::geteuid() != 0) {
            GTEST_SKIP() << "run as root by run_in_sandbox.sh";
        }
        NewCase("root-cases");
        // The case's home and payload are the user's; root's own home is beside them.
        for (const auto& entry : fs::recursive_directory_iterator(base_)) {
            ASSERT_EQ(::lchown(entry.path().c_str(), kUser, kUser), 0);
        }
        ASSERT_EQ(::chown(base_.c_str(), kUser, kUser), 0);
        rootHome_ = root_ / "root-cases" / (base_.filename().string() + "-root");
        fs::create_directories(rootHome_ / "run");
        fs::permissions(rootHome_ / "run", fs::perms::owner_all, fs::perm_options::replace);
        runtimeDir_ = temporaryDir_ = rootHome_ / "run";
    }

    RunOptions AsRoot(const fs::path& home) const {
        return RunOptions{.env = {{"HOME", home.string()},
                                  {"XDG_DATA_HOME", (home / ".local/share").string()},
                                  {"XDG_CONFIG_HOME", (home / ".config").string()}}};
    }

    fs::path rootHome_;
};

TEST_F(RootAttack, RootWithTheUsersHomeWritesNothingThere) {
    const fs::path target = rootHome_ / "opt/Ostrel";
    fs::create_directories(target.parent_path());
    // sudo without -H: the user's home and XDG folders, which the user steers.
    fs::create_directories(home_ / ".config");
    WriteFile(home_ / ".config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"/etc\"\n");
    ASSERT_EQ(::lchown((home_ / ".config/user-dirs.dirs").c_str(), kUser, kUser), 0);
    ExpectUnchanged({home_, rootHome_}, [&] {
        for (const RunOptions& options :
             {RunOptions{}, RunOptions{.env = {{"HOME", rootHome_.string()}}}}) {
            const ProgramRun run = Install({"--path", target.string(), "--startup"}, options);
            EXPECT_EQ(run.status, 1) << run.out << run.err;
            EXPECT_TRUE(Contains(run.err, "sudo -H")) << run.err;
            EXPECT_TRUE(Contains(run.err, "belongs to another user")) << run.err;
        }
    });
    // With root's own folders, root installs and removes as before.
    const ProgramRun install = Install({"--path", target.string()}, AsRoot(rootHome_));
    ASSERT_EQ(install.status, 0) << install.out << install.err;
    const ProgramRun removal = Run(target / "Uninstall", {"--silent"}, AsRoot(rootHome_));
    EXPECT_EQ(removal.status, 0) << removal.out << removal.err;
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(RootAttack, RootRemovesOnlyAnInstallationOfItsOwn) {
    // Root's own menu folder, read-only, which the user's list names.
    const fs::path rootGroup = rootHome_ / ".local/share/applications/Ostrel";
    fs::create_directories(rootGroup);
    WriteFile(rootGroup / "Ostrel.desktop", "[Desktop Entry]\nName=root's own\n");
    fs::permissions(rootGroup, fs::perms(0500), fs::perm_options::replace);
    RunOptions asUser;
    asUser.user = kUser;
    const ProgramRun install = Install({}, asUser);
    ASSERT_EQ(install.status, 0) << install.out << install.err;
    std::vector<std::string> lines = SplitCrLf(ReadFile(Default() / "uninstall.dat"));
    lines[3] = rootGroup.string();
    lines.push_back("folder group .");
    lines.push_back("file group Ostrel.desktop");
    fs::remove(Default() / "uninstall.dat");
    WriteList(Default() / "uninstall.dat", lines);
    ASSERT_EQ(::chown((Default() / "uninstall.dat").c_str(), kUser, kUser), 0);
    ExpectUnchanged({rootHome_, Default()}, [&] {
        const ProgramRun removal = Run(Default() / "Uninstall", {"--silent"}, AsRoot(rootHome_));
        EXPECT_EQ(removal.status, 1) << removal.out << removal.err;
        EXPECT_TRUE(Contains(removal.out + removal.err, "belongs to another user"))
            << removal.out << removal.err;
    });
    EXPECT_EQ(ModeOf(rootGroup), 0500u);
    fs::permissions(rootGroup, fs::perms(0755), fs::perm_options::replace);
}

}  // namespace
