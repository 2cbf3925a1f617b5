// Install and Uninstall attacked as an intruder or a careless user would, for real (see
// attack_fixture.h). Every case checks that the files outside what the installation made are
// byte for byte as they were, and how the programs ended.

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

#include "attack_fixture.h"
#include "created_items_for_tests.h"
#include "install_test_support.h"

namespace fs = std::filesystem;
using namespace ostrel::testing;

namespace {

// A row splits each case in two because the test evaluates prepare as an argument of
// ExpectUnchanged and hands over run as a callback. What prepare plants therefore stands before
// the watched part starts, and what the installer and the removal program do belongs in run.
struct Attack {
    // Shown by SCOPED_TRACE with each failure. Some rows share a number, such as the two that
    // begin with "7:", so the wording has to tell them apart.
    std::string fault;
    // Prepares the case; returns the folders outside the installation that must not change.
    std::function<std::vector<fs::path>(AttackTest&)> prepare;
    // Runs the programs and checks how they ended.
    std::function<void(AttackTest&)> run;
};

}  // namespace

namespace {

// The folder is passed apart from the arguments because the two can differ: in case 5 the argument
// names a link, while the list is expected in the folder behind it.
void ExpectInstalled(AttackTable& t, const std::vector<std::string>& arguments,
                     const fs::path& folder) {
    const ProgramRun install = t.Install(arguments);
    // A failed ASSERT returns from this helper only. The calling row carries on with its next
    // line, so later failures in the same row may merely follow from this one.
    ASSERT_EQ(install.status, 0) << install.out << install.err;
    ASSERT_TRUE(fs::is_regular_file(folder / "uninstall.dat"));
    RecordCreatedItemsIfMissing(folder / "uninstall.dat");
}

// A refusal means exit status 1, where a removal that left something behind gives 2. The message
// is looked for in both streams joined, so callers need not know which one carries it, and the
// success line must be absent from the output.
void ExpectRefusedRemoval(AttackTable& t, const fs::path& folder, const std::string& refusal) {
    const ProgramRun removal = t.Uninstall(folder);
    EXPECT_EQ(removal.status, 1) << removal.out << removal.err;
    EXPECT_NE((removal.out + removal.err).find(refusal), std::string::npos)
        << removal.out << removal.err;
    EXPECT_EQ(removal.out.find(kUninstalled), std::string::npos) << removal.out;
}

// Installs into a folder the sandbox prepared, as if the installation had made the folder and
// the sandbox's subfolder in it, removes, and expects the given leftover line.
void ExpectIncompleteRemoval(AttackTable& t, const fs::path& folder, const std::string& subfolder,
                             const std::string& leftLine) {
    // The prepared folder already holds the sandbox's subfolder, and without --force the installer
    // turns down a folder with foreign files, as case 3 shows.
    ExpectInstalled(t, {"--force", "--path", folder.string()}, folder);
    // Paths are relative to the installation folder: with "locked" as the subfolder, the entries
    // are ".", "locked" and "locked/keep". What stood there before the installation is otherwise
    // not its own to remove, so without these entries the removal would have no reason to try them
    // and report a failure.
    AddCreatedItems(folder / "uninstall.dat",
                    {{true, ostrel::CreatedRoot::Install, "."},
                     {true, ostrel::CreatedRoot::Install, subfolder},
                     {false, ostrel::CreatedRoot::Install, subfolder + "/keep"}});
    const ProgramRun removal = t.Uninstall(folder);
    EXPECT_EQ(removal.status, 2) << removal.out << removal.err;
    // Two different lines are expected: "left" names the item that could not be removed and why,
    // and "kept" names the installation folder, which stays only because that item is still
    // inside.
    EXPECT_NE(removal.out.find("*** left : " + folder.string() + leftLine), std::string::npos)
        << leftLine << "\n"
        << removal.out;
    EXPECT_NE(removal.out.find("*** kept : " + folder.string() + " (not empty)"), std::string::npos)
        << removal.out;
    EXPECT_EQ(t.LastLine(removal.out), "----- Ostrel has not been completely uninstalled: " +
                                           folder.string() + " stays. -----");
}

// The table is built once, and its lambdas capture nothing. Every path comes from the fixture
// passed in, so a row must not keep a path or a result for another row.
const std::vector<Attack>& Attacks() {
    static const std::vector<Attack> attacks = {
        {"a genuine installation and removal", [](AttackTable&) { return std::vector<fs::path>{}; },
         [](AttackTable& t) {
             // The --startup option makes the installer write the autostart entry; without it the
             // last check of this row would hold even if the removal never touched that entry.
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
             // The outside folder gets a list that starts with the product name, so it resembles
             // an installation and a removal that followed the link would have something to
             // delete.
             fs::create_directories(t.outside_ / "linked");
             WriteFile(t.outside_ / "linked/uninstall.dat", "Ostrel\r\n");
             WriteFile(t.outside_ / "linked/data", "keep");
             fs::create_directory_symlink(t.outside_ / "linked", t.home_ / "linkdir");
             return std::vector<fs::path>{t.home_ / "linkdir"};
         },
         [](AttackTable& t) {
             ExpectInstalled(t, {}, t.Default());
             // With a trailing slash, the system resolves the link to its target, so even a check
             // made with lstat would see a plain folder. The line has to be refused for its form.
             t.WriteList(t.Default() / "uninstall.dat",
                         {"Ostrel", (t.home_ / "linkdir").string() + "/", "", "", ""});
             ExpectRefusedRemoval(t, t.Default(), "line 2 is not a normal full path");
             // The program must still be there: the list is refused before anything is deleted.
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
             // "Other" holds a well-formed list of a different product and "Any" a file that is no
             // list at all. Both must get the same answer, so the mere presence of uninstall.dat
             // does not make a folder the installer's own.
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
             // The old name is removed first because create_symlink fails on an existing one.
             // Removing a missing name is no error, so the helper also works for
             // uninstall.dat.tmp.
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
             // ReadFile follows links, so this text would also appear if the installer had written
             // through the planted link. Only the comparison of the outside files can tell the two
             // apart.
             EXPECT_EQ(ReadFile(t.Default() / "Ostrel.pdf"), "payload Ostrel.pdf");
             RecordCreatedItemsIfMissing(t.Default() / "uninstall.dat");
             const ProgramRun removal = t.Uninstall(t.Default());
             EXPECT_EQ(removal.status, 0) << removal.out << removal.err;
             // The folder and its "skins" were there when this installation began: emptied of
             // what it wrote, never removed; the planted link is not the installation's.
             EXPECT_TRUE(fs::is_empty(t.Default() / "skins")) << removal.out;
             // The leftovers already checked are taken away by hand, here and below, so that the
             // final is_empty proves that nothing else remained. Removing the link does not touch
             // its target.
             fs::remove(t.Default() / "skins");
             EXPECT_TRUE(fs::is_symlink(t.Default() / "uninstall.dat.tmp"));
             fs::remove(t.Default() / "uninstall.dat.tmp");
             EXPECT_TRUE(fs::is_empty(t.Default())) << removal.out;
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
             // The success line is right although the folder stays: it was not recorded as
             // created, so keeping it does not make the removal incomplete.
             EXPECT_EQ(t.LastLine(removal.out), kUninstalled);
             // The empty folder was the user's before the installation: it stays, empty.
             EXPECT_TRUE(fs::is_directory(t.base_ / "real"));
             EXPECT_TRUE(fs::is_empty(t.base_ / "real"));
             EXPECT_TRUE(fs::is_symlink(t.base_ / "LINK"));  // not the installation's
         }},
        {"6: a NUL and an escape in a line of the list",
         [](AttackTable&) { return std::vector<fs::path>{}; },
         [](AttackTable& t) {
             ExpectInstalled(t, {}, t.Default());
             // The NUL is built by count because a string made from a literal would end before it.
             // The second value is the terminal sequence that clears the screen, which must not
             // reach the user's terminal from a list.
             for (const std::string& bad : {std::string(1, '\0'), std::string("\x1b[2J")}) {
                 t.WriteList(t.Default() / "uninstall.dat",
                             {"Ostrel", t.Default().string() + bad + "/x", "", "", ""});
                 const ProgramRun removal = t.Uninstall(t.Default());
                 EXPECT_EQ(removal.status, 1);
                 EXPECT_NE(removal.err.find("line 2 holds a control character"), std::string::npos)
                     << removal.err;
                 // A run that gets stuck on such a line fails here even if its message is right in
                 // the end.
                 EXPECT_LT(removal.seconds, 10.0);
             }
             EXPECT_TRUE(fs::exists(t.Default() / "Ostrel"));
         }},
        {"7: read-only folders of the installation",
         [](AttackTable&) { return std::vector<fs::path>{}; },
         [](AttackTable& t) {
             ExpectInstalled(t, {}, t.Default());
             // Deleting an entry needs write permission on the folder that holds it, so mode 0555
             // on both folders blocks the removal until their owner's permission is restored. The
             // user owns them, so this must succeed, unlike the root-owned folder in the next row.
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
             // The user cannot change the mode of a folder owned by root, so the file in it cannot
             // be deleted. The expected line names that file, not the folder, with the system's
             // reason.
             ExpectIncompleteRemoval(t, t.root_ / "prepared/root/Ostrel", "locked",
                                     "/locked/keep (Permission denied)");
         }},
        {"8: another file system mounted inside the installation folder",
         [](AttackTable& t) {
             return std::vector<fs::path>{t.root_ / "prepared/tmpfs/Ostrel/data"};
         },
         [](AttackTable& t) {
             // The leftover is the mount point itself and not the "keep" file in it: the removal
             // has to stop at the boundary, although both are recorded as created.
             ExpectIncompleteRemoval(t, t.root_ / "prepared/tmpfs/Ostrel", "data",
                                     "/data (another file system is mounted there)");
         }},
        {"8: a bind mount inside the installation folder",
         [](AttackTable& t) { return std::vector<fs::path>{t.root_ / "prepared/bind-source"}; },
         [](AttackTable& t) {
             // A bind mount can have the same device number as the folder around it, so comparing
             // device numbers alone can miss it. The watched folder is the source of the mount,
             // where a deletion through it would show.
             ExpectIncompleteRemoval(t, t.root_ / "prepared/bind/Ostrel", "data",
                                     "/data (another file system is mounted there)");
         }},
        {"9: a list file of 200 MB", [](AttackTable&) { return std::vector<fs::path>{}; },
         [](AttackTable& t) {
             ExpectInstalled(t, {}, t.Default());
             // Growing the file appends zero bytes after the genuine list, so its beginning is
             // still valid and the size is what must cause the refusal.
             fs::resize_file(t.Default() / "uninstall.dat", 200u * 1024 * 1024);
             const ProgramRun removal = t.Uninstall(t.Default());
             EXPECT_EQ(removal.status, 1);
             EXPECT_NE(removal.err.find("larger than 64 KiB"), std::string::npos) << removal.err;
             // The bound is 100 MiB, half the size of the file: a program that read it all into
             // memory before refusing would fail here.
             EXPECT_LT(removal.maxRssKiB, 100 * 1024);
             std::printf("200 MB list file refused in %.2f s, peak memory %ld KiB\n",
                         removal.seconds, removal.maxRssKiB);
             EXPECT_TRUE(fs::exists(t.Default() / "Ostrel"));
         }},
        {"10: a payload with a file missing",
         [](AttackTable& t) {
             fs::remove(t.payload_ / "Ostrel.pdf");
             // The parent folder is cleared first, so that its absence after the run proves that
             // the installer checked the payload before creating any folder.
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
             // Its sixth line is no created item: the list is refused as damaged.
             ExpectRefusedRemoval(t, broken, "line 6 is not an installed item");
         }},
    };
    return attacks;
}

}  // namespace

// All rows share one test, and a failed check in one does not keep the next from running. Prepare
// comes first each time, so that a row does not build on what the previous one left.
TEST_F(AttackTable, EveryAttackLeavesOutsideFilesAsTheyWere) {
    for (const Attack& attack : Attacks()) {
        SCOPED_TRACE(attack.fault);
        Prepare();
        ExpectUnchanged(attack.prepare(*this), [&] { attack.run(*this); });
    }
}
