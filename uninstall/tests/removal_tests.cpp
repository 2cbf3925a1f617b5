/*
 * Runs removals against real files in a temporary folder and compares both the recorded output and
 * what is left on disk. One group of tests drives the walk over a single tree of created items.
 * The other starts at an uninstall.dat and goes through reading it, the question, the checks, the
 * menu folder, the installation folder and the closing line. The recording host stands in for the
 * window and also steers a run: its answer, its event limit and its line hook decide what happens
 * midway. The set of created items is fixed before a test adds foreign files, and that order
 * decides what may be deleted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "created_items_for_tests.h"
#include "engine/run_installation.h"
#include "install_test_support.h"
#include "recording_removal_host.h"
#include "removal/created_items_removal.h"
#include "removal/run_removal.h"

namespace fs = std::filesystem;
using namespace ostrel;
using namespace ostrel::testing;

namespace {

// Calls the tree removal directly, with no list file and no question, so a test can hand it items
// that differ from what is on disk.
class RemoveCreatedItemsTest : public ::testing::Test {
  protected:
    // The root lies one level below the temporary folder, so it can itself be removed while
    // siblings such as the outside folder stay available. It is a string because the expected log
    // lines are built by appending to it.
    std::string Root() const { return (temp_.path() / "Ostrel").string(); }
    // Removes what the items name under the test folder.
    TreeEnd Remove(const std::vector<CreatedItem>& items, const RootRules& rules = {}) {
        // The root is handed over as an already opened folder, together with its path as text. The
        // check is EXPECT rather than ASSERT because ASSERT needs a function that returns void, so
        // after a failed open the removal is still called.
        OpenedFolder root;
        EXPECT_EQ(OpenFolderNoFollow(Root(), root), OpenEnd::Opened);
        return RemoveCreatedItems(std::move(root), Root(),
                                  MakeCreatedTree(items, CreatedRoot::Install), rules, host_);
    }
    // Takes whatever is on disk at the moment of the call as installed, so nothing counts as
    // foreign. Tests that need foreign files have to take their list earlier and call Remove with
    // it.
    TreeEnd RemoveEverything() { return Remove(EverythingUnder(Root(), CreatedRoot::Install)); }
    TempFolder temp_;
    RecordingRemovalHost host_;
};

// Fixes the order of the walk: subfolders by name, each emptied before its own rmdir line, then
// the files of the folder itself, and the root last.
TEST_F(RemoveCreatedItemsTest, SubfoldersGoFirstAndEveryKindOfFileIsDeleted) {
    const fs::path root = Root();
    fs::create_directories(root / "skins");
    fs::create_directories(root / "zeta/deeper");
    WriteFile(root / "skins/blue.osk", "s");
    WriteFile(root / "skins/blue.bmp", "b");
    WriteFile(root / "zeta/deeper/x", "x");
    WriteFile(root / ".hidden", "h");
    WriteFile(root / "Ostrel", "p");
    WriteFile(root / "uninstall.dat", "l");
    // Deleting a name needs write permission on the folder, not on the file, so a read-only file
    // and one with no permissions at all must go like the others.
    fs::permissions(root / "Ostrel", fs::perms::owner_read, fs::perm_options::replace);
    fs::permissions(root / "skins/blue.bmp", fs::perms::none, fs::perm_options::replace);

    EXPECT_EQ(RemoveEverything(), TreeEnd::Removed);

    const std::string r = Root();
    // Names sort by byte value, not by creation: blue.bmp comes before blue.osk although it was
    // written later, and .hidden, Ostrel, uninstall.dat follow the order of '.', 'O' and 'u'.
    EXPECT_EQ(host_.lines, (std::vector<std::string>{
                               "del : " + r + "/skins/blue.bmp",
                               "del : " + r + "/skins/blue.osk",
                               "*** rmdir : " + r + "/skins",
                               "del : " + r + "/zeta/deeper/x",
                               "*** rmdir : " + r + "/zeta/deeper",
                               "*** rmdir : " + r + "/zeta",
                               "del : " + r + "/.hidden",
                               "del : " + r + "/Ostrel",
                               "del : " + r + "/uninstall.dat",
                               "*** rmdir : " + r,
                           }));
    EXPECT_FALSE(fs::exists(root));
}

TEST_F(RemoveCreatedItemsTest, OnlyListedItemsGoAndEverythingElseIsKeptAndLogged) {
    const fs::path root = Root();
    fs::create_directories(root / "skins");
    WriteFile(root / "skins/blue.osk", "s");
    WriteFile(root / "Ostrel", "p");
    // Has to stay above the writes that follow. Taken after them, the list would contain the
    // user's files too, and the removal would rightly delete them.
    const std::vector<CreatedItem> installed = EverythingUnder(root, CreatedRoot::Install);
    // Added later by the user and by other programs.
    WriteFile(root / "skins/mine.osk", "my own skin");
    WriteFile(root / "notes.odt", "a document");
    // An unlisted folder gives one kept line for itself and none for its content, so deep/login
    // must not show up in the log.
    fs::create_directories(root / "keyrings/deep");
    WriteFile(root / "keyrings/deep/login", "secret");

    // One foreign file is enough for this result: skins cannot be emptied because of mine.osk, and
    // so the root cannot be emptied either.
    EXPECT_EQ(Remove(installed), TreeEnd::Stays);

    const std::string r = Root();
    // Within a folder the unlisted names are reported after the listed ones are deleted. That is
    // why keyrings, though a folder, comes after the file Ostrel and not in front with skins.
    EXPECT_EQ(host_.lines, (std::vector<std::string>{
                               "del : " + r + "/skins/blue.osk",
                               "*** kept : " + r + "/skins/mine.osk (not installed)",
                               "*** kept : " + r + "/skins (not empty)",
                               "del : " + r + "/Ostrel",
                               "*** kept : " + r + "/keyrings (not installed)",
                               "*** kept : " + r + "/notes.odt (not installed)",
                               "*** kept : " + r + " (not empty)",
                           }));
    EXPECT_EQ(ReadFile(root / "skins/mine.osk"), "my own skin");
    EXPECT_EQ(ReadFile(root / "notes.odt"), "a document");
    EXPECT_EQ(ReadFile(root / "keyrings/deep/login"), "secret");
}

TEST_F(RemoveCreatedItemsTest, FoldersThatWereThereBeforeStayWithoutALine) {
    const fs::path root = Root();
    fs::create_directories(root / "skins");
    WriteFile(root / "skins/blue.osk", "s");
    WriteFile(root / "skins/theirs.osk", "t");
    WriteFile(root / "Ostrel", "p");
    WriteFile(root / "theirs", "t");
    // The items name two files but neither skins nor the root, so both folders count as not
    // created by the installation. The result is still Removed, because everything that was listed
    // has gone.
    EXPECT_EQ(Remove({{false, CreatedRoot::Install, "Ostrel"},
                      {false, CreatedRoot::Install, "skins/blue.osk"}}),
              TreeEnd::Removed);
    // The order comes from the walk and not from the items, which name Ostrel first. The foreign
    // files get no kept line here, since their folders were never going to be removed.
    EXPECT_EQ(host_.lines, (std::vector<std::string>{"del : " + Root() + "/skins/blue.osk",
                                                     "del : " + Root() + "/Ostrel"}));
    EXPECT_EQ(FolderNames(root), (std::vector<std::string>{"skins", "theirs"}));
    EXPECT_EQ(FolderNames(root / "skins"), std::vector<std::string>{"theirs.osk"});
}

TEST_F(RemoveCreatedItemsTest, LinksAreDeletedAsLinksNeverFollowed) {
    const fs::path root = Root();
    const fs::path outside = temp_.path() / "outside";
    fs::create_directories(root / "skins");
    fs::create_directories(outside / "inner");
    WriteFile(outside / "keep.txt", "k");
    WriteFile(outside / "inner/keep2.txt", "k");
    // The three links exist before the list is taken, so they are installed items themselves: one
    // to a folder, one to a file and one to nothing.
    fs::create_directory_symlink(outside, root / "folder-link");
    fs::create_symlink(outside / "keep.txt", root / "file-link");
    fs::create_symlink(temp_.path() / "nowhere", root / "dangling");
    // A removal that changed modes through file-link would change this file. The unusual mode
    // makes that visible in the last check.
    fs::permissions(outside / "keep.txt", fs::perms::owner_read, fs::perm_options::replace);
    std::vector<CreatedItem> items = EverythingUnder(root, CreatedRoot::Install);
    // A listed folder replaced by a link to an outside folder after the installation.
    fs::remove(root / "skins");
    // The list already holds skins as a folder, and now the same name leads outside the root.
    fs::create_directory_symlink(outside / "inner", root / "skins");
    // Names a file that really exists behind the new link. A walk that went through skins would
    // find outside/inner/keep2.txt listed and delete it; without this item it would merely be kept
    // as not installed, and the mistake could pass unnoticed.
    items.push_back({false, CreatedRoot::Install, "skins/keep2.txt"});

    EXPECT_EQ(Remove(items), TreeEnd::Stays);
    // The replaced folder is met in the subfolder pass and kept. The recorded links go with the
    // files, folder-link included, because what counts is the link and not its target.
    EXPECT_EQ(host_.lines,
              (std::vector<std::string>{
                  "*** kept : " + Root() + "/skins (a symbolic link, not the installed folder)",
                  "del : " + Root() + "/dangling",
                  "del : " + Root() + "/file-link",
                  "del : " + Root() + "/folder-link",
                  "*** kept : " + Root() + " (not empty)",
              }));
    EXPECT_EQ(FolderNames(root), std::vector<std::string>{"skins"});
    EXPECT_EQ(FolderNames(outside), (std::vector<std::string>{"inner", "keep.txt"}));
    EXPECT_EQ(FolderNames(outside / "inner"), std::vector<std::string>{"keep2.txt"});
    // The link target's mode was not touched.
    EXPECT_EQ(fs::status(outside / "keep.txt").permissions(), fs::perms::owner_read);
}

TEST_F(RemoveCreatedItemsTest, FileThatCannotBeDeletedIsReportedAndTheRestGoes) {
    const fs::path root = Root();
    fs::create_directories(root / "skins");
    WriteFile(root / "skins/a.osk", "a");
    WriteFile(root / "skins/b.osk", "b");
    WriteFile(root / "Ostrel", "p");
    // Just before its deletion, a.osk turns into a folder, which a file deletion cannot take.
    host_.onLine = [&](const std::string& line) {
        // The host calls the hook while the line is being appended, and the line is written before
        // the deletion is tried, so the swap falls exactly between the two. Comparing the whole
        // line keeps the later "left" line for the same path from triggering it again.
        if (line == "del : " + Root() + "/skins/a.osk") {
            fs::remove(root / "skins/a.osk");
            fs::create_directory(root / "skins/a.osk");
        }
    };

    EXPECT_EQ(RemoveEverything(), TreeEnd::Stays);
    // A failed deletion leaves two lines for one path, the attempt and the reason, and the walk
    // goes on with b.osk. The reason is the system's text for EISDIR.
    EXPECT_EQ(host_.lines, (std::vector<std::string>{
                               "del : " + Root() + "/skins/a.osk",
                               "*** left : " + Root() + "/skins/a.osk (Is a directory)",
                               "del : " + Root() + "/skins/b.osk",
                               "*** kept : " + Root() + "/skins (not empty)",
                               "del : " + Root() + "/Ostrel",
                               "*** kept : " + Root() + " (not empty)",
                           }));
    EXPECT_EQ(FolderNames(root), std::vector<std::string>{"skins"});
    EXPECT_EQ(FolderNames(root / "skins"), std::vector<std::string>{"a.osk"});
}

TEST_F(RemoveCreatedItemsTest, DeepTreesAreWalkedWithoutRecursion) {
    // Deeper than the folders the walk holds open: those above are opened again on the way back.
    fs::path deepest = Root();
    // One-letter names add two characters per level, so 300 levels make about 600 characters and
    // the path can still be created and checked in one call under Linux's limit of 4096.
    for (int i = 0; i < 300; ++i) {
        deepest /= "d";
    }
    fs::create_directories(deepest);
    WriteFile(deepest / "f", "f");
    EXPECT_EQ(RemoveEverything(), TreeEnd::Removed);
    EXPECT_FALSE(fs::exists(Root()));
    // One line for the file f, 300 for the folders named d and one for the root make 302. A level
    // skipped or visited twice on the way back would change the count.
    EXPECT_EQ(host_.lines.size(), 302u);
}

TEST_F(RemoveCreatedItemsTest, EndingTheProgramStopsAtOnce) {
    fs::create_directories(Root());
    for (const char* name : {"a", "b", "c"}) {
        WriteFile(fs::path(Root()) / name, name);
    }
    // ProcessEvents counts up and then compares: turns 1 and 2 give 1 <= 2 and 2 <= 2, and turn 3
    // gives 3 <= 2, which ends the run.
    host_.endAfterTurns = 2;  // before a, after a, then ended before b
    EXPECT_EQ(RemoveEverything(), TreeEnd::Stopped);
    // Stopping writes nothing more: no line for b, no kept line and no attempt on the root,
    // although the root is now partly emptied.
    EXPECT_EQ(host_.lines, std::vector<std::string>{"del : " + Root() + "/a"});
    EXPECT_EQ(FolderNames(Root()), (std::vector<std::string>{"b", "c"}));
}

// A real installation made by the installation engine, then removed.
class SecondStageTest : public ::testing::Test {
  protected:
    // Builds an account and an installation medium for each test. The payload files contain just
    // their own names, which is enough because the removal is judged by names and places.
    void SetUp() override {
        home_ = temp_.path() / "home";
        source_ = temp_.path() / "medium";
        fs::create_directories(home_ / "Desktop");
        fs::create_directories(home_ / ".local/opt");
        fs::create_directories(source_);
        for (const char* name : {"ostrel.png", "Ostr0.dat", "Ostrel.pdf", "Ostr1.dat", "uninst.dat",
                                 "blue.os0", "blue.bm0"}) {
            WriteFile(source_ / name, name);
        }
        // These are the folders a list is checked against before anything is deleted. They must
        // agree with the special folders used in InstallProduct, or a genuine installation's menu
        // folder would not lie where the checks expect it.
        protected_.Home = home_.string();
        // Documents is named here but not created; the test that needs it on disk makes it itself.
        protected_.UserFolders = {(home_ / "Desktop").string(), (home_ / "Documents").string()};
        protected_.Programs = (home_ / ".local/share/applications").string();
        protected_.Desktop = (home_ / "Desktop").string();
        protected_.Startup = (home_ / ".config/autostart").string();
    }

    // Installs into .local/opt/Ostrel under the test's home and returns the path of the list
    // there. Tests take its parent as the installation folder. It can be called again in the same
    // test once the earlier installation has been removed.
    fs::path InstallProduct(ShortcutChoices choices) {
        RecordingHost installHost;
        installHost.choices = choices;
        installHost.folders = SpecialFolders{(home_ / "Desktop").string(),
                                             (home_ / ".local/share/applications").string(),
                                             (home_ / ".config/autostart").string()};
        FakeRegistrar registrar;
        InstallContext context =
            MakeInstallContext(source_.string(), (home_ / ".local/opt/Ostrel").string(),
                               (home_ / ".local/share/icons/hicolor/256x256/apps").string());
        EXPECT_EQ(RunInstallation(context, installHost, registrar), InstallOutcome::Complete);
        const fs::path list = fs::path(context.InstallPath) / "uninstall.dat";
        // A list without a record of created items makes the removal refuse the installation
        // folder, so the record has to be in place before a test runs the second stage.
        RecordCreatedItemsIfMissing(list);
        return list;
    }

    TempFolder temp_;
    fs::path home_, source_;
    AccountFolders protected_;
    RecordingRemovalHost host_;
};

TEST_F(SecondStageTest, MissingListShowsOnlyTheErrorBox) {
    const RemovalOutcome outcome =
        RunSecondStage(temp_.path() / "nowhere/uninstall.dat", protected_, host_);
    // Without a list there is no product name to ask about, so the run ends at the error box,
    // before the question and the first log line.
    EXPECT_FALSE(outcome.Ran);
    EXPECT_EQ(host_.errors,
              std::vector<std::string>{"Uninstall Error|    Can't uninstall : uninstall.dat is "
                                       "missing.    \r\n    Please uninstall manually.    "});
    EXPECT_TRUE(host_.questions.empty());
    EXPECT_TRUE(host_.lines.empty());
}

TEST_F(SecondStageTest, AnsweringNoShowsNothingAndDeletesNothing) {
    const fs::path list = InstallProduct(ShortcutChoices{});
    host_.answer = false;
    EXPECT_FALSE(RunSecondStage(list, protected_, host_).Ran);
    // The host joins title and text with a bar, so this checks both. The question comes before the
    // preparing line, which is why a refusal leaves the log empty.
    EXPECT_EQ(host_.questions, std::vector<std::string>{"Uninstall|    Uninstall Ostrel ?    "});
    EXPECT_TRUE(host_.lines.empty());
    EXPECT_TRUE(fs::exists(list));
    EXPECT_TRUE(fs::exists(home_ / "Desktop/Ostrel.desktop"));
}

TEST_F(SecondStageTest, RemovesShortcutsGroupAndInstallationFolder) {
    const fs::path list = InstallProduct(ShortcutChoices{true, true, true});
    // Foreign files beside the shortcuts show that entries are taken out one by one and the shared
    // folders themselves are left standing.
    WriteFile(home_ / "Desktop/notes.txt", "mine");
    WriteFile(home_ / ".config/autostart/other.desktop", "theirs");

    const RemovalOutcome outcome = RunSecondStage(list, protected_, host_);
    EXPECT_TRUE(outcome.Ran);
    EXPECT_FALSE(outcome.Refused);
    EXPECT_EQ(host_.waits, 1);

    const std::string group = (home_ / ".local/share/applications/Ostrel").string();
    const std::string folder = (home_ / ".local/opt/Ostrel").string();
    // The menu folder goes before the installation folder, and lines holding a single space
    // separate the steps. The desktop and autostart entries are removed without a line, so the
    // checks on those two folders are the only trace of them.
    EXPECT_EQ(host_.lines, (std::vector<std::string>{
                               "----- Preparing to uninstall Ostrel -----",
                               " ",
                               "del : " + group + "/HelpFile.desktop",
                               "del : " + group + "/Ostrel.desktop",
                               "del : " + group + "/Uninstall.desktop",
                               "*** rmdir : " + group,
                               " ",
                               "del : " + folder + "/skins/blue.bmp",
                               "del : " + folder + "/skins/blue.osk",
                               "*** rmdir : " + folder + "/skins",
                               "del : " + folder + "/Ostrel",
                               "del : " + folder + "/Ostrel.manifest",
                               "del : " + folder + "/Ostrel.pdf",
                               "del : " + folder + "/Uninstall",
                               "del : " + folder + "/uninstall.dat",
                               "*** rmdir : " + folder,
                               " ",
                               "----- Ostrel has been uninstalled. -----",
                           }));
    EXPECT_EQ(FolderNames(home_ / "Desktop"), std::vector<std::string>{"notes.txt"});
    EXPECT_EQ(FolderNames(home_ / ".config/autostart"), std::vector<std::string>{"other.desktop"});
    EXPECT_TRUE(FolderNames(home_ / ".local/share/applications").empty());
    EXPECT_TRUE(FolderNames(home_ / ".local/opt").empty());
}

// Each case points a list at a place the removal must not touch. All cases share one set of
// folders, so the checks at the end of the loop also show that nothing was lost in an earlier
// case.
TEST_F(SecondStageTest, ListNamingAFolderInstallDidNotMakeDeletesNothing) {
    const std::string home = home_.string();
    const std::string apps = (home_ / ".local/share/applications").string();
    const fs::path inst = temp_.path() / "inst";
    fs::create_directories(apps + "/Other");
    WriteFile(apps + "/Other/keep.desktop", "k");
    fs::create_directories(home_ / "Documents");
    fs::create_directories(home_ / "Tools/inner");
    WriteFile(home_ / "Tools/keep", "k");
    // Gives Tools a matching list of its own. It must be refused all the same, because the list
    // being run is the one in inst.
    WriteFile(home_ / "Tools/uninstall.dat", "Ostrel\r\n" + home + "/Tools\r\n");
    fs::create_directory_symlink(home_ / "Tools", home_ / "ToolsLink");
    fs::create_directories(home_ / "outside");
    WriteFile(home_ / "outside/keep", "k");
    fs::create_directories(inst);
    WriteFile(inst / "keep", "k");
    const std::string instText = inst.string();
    const struct {
        std::string listText;
        // An empty groupRefusal means the list names no menu folder and no line is expected for
        // it. An empty folderRefusal means the folder passes the checks, and the refusal for the
        // missing record is expected instead.
        std::string groupRefusal, folderRefusal;
    } cases[] = {
        {"Ostrel\r\n", "", "*** refused : (empty path)"},
        {"Ostrel\r\n" + home + "\r\n\r\n" + apps + "\r\n",
         "*** refused : " + apps + " (not the menu folder of Ostrel)",
         "*** refused : " + home + " (the home folder or a folder above it)"},
        {"Ostrel\r\n/\r\n\r\n" + apps + "/Other\r\n",
         "*** refused : " + apps + "/Other (not the menu folder of Ostrel)",
         "*** refused : / (a filesystem root)"},
        {"Ostrel\r\n" + home + "/Documents\r\n", "",
         "*** refused : " + home + "/Documents (a standard user folder or a folder above one)"},
        // A link as the folder, or anywhere above it.
        {"Ostrel\r\n" + home + "/ToolsLink\r\n", "",
         "*** refused : " + home + "/ToolsLink (a symbolic link)"},
        {"Ostrel\r\n" + home + "/ToolsLink/inner\r\n", "",
         "*** refused : " + home + "/ToolsLink/inner (a symbolic link)"},
        // A real installation-like folder, but not the one that holds this list.
        {"Ostrel\r\n" + home + "/Tools\r\n", "",
         "*** refused : " + home + "/Tools (not the folder of this uninstall.dat)"},
        {"Ostrel\r\n" + home + "/gone\r\n", "",
         "*** refused : " + home + "/gone (not the folder of this uninstall.dat)"},
        // A whole standard folder as the menu group: the name on line 1 does not make it one.
        {"applications\r\n" + instText + "\r\n\r\n" + apps + "\r\n",
         "*** refused : " + apps + " (not the menu folder of applications)", ""},
        {".config\r\n" + instText + "\r\n\r\n" + home + "/.config\r\n",
         "*** refused : " + home + "/.config (not the menu folder of .config)", ""},
        {"Ostrel\r\n" + instText + "\r\n\r\n" + home + "/Tools/Ostrel\r\n",
         "*** refused : " + home + "/Tools/Ostrel (not the menu folder of Ostrel)", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listText);
        WriteFile(inst / "uninstall.dat", c.listText);
        // A fresh host for each case, since its lines would otherwise pile up and the comparison
        // of the whole log would fail from the second case on.
        host_ = RecordingRemovalHost{};
        const std::string product = c.listText.substr(0, c.listText.find('\r'));
        const RemovalOutcome outcome = RunSecondStage(inst / "uninstall.dat", protected_, host_);
        EXPECT_TRUE(outcome.Refused);
        std::vector<std::string> expected{"----- Preparing to uninstall " + product + " -----",
                                          " "};
        if (!c.groupRefusal.empty()) {
            expected.push_back(c.groupRefusal);
        }
        // The separator is written even when the menu step had nothing to say, so such a case
        // shows two separators in a row.
        expected.push_back(" ");
        // These lists record no created items: a folder that passes the checks is refused all
        // the same.
        expected.push_back(c.folderRefusal.empty() ? "*** refused : " + instText + " (" +
                                                         std::string(kNoRecordReason) + ")"
                                                   : c.folderRefusal);
        expected.push_back(" ");
        // After a refusal the closing line ends without naming a folder, unlike the line for a
        // removal that was carried out but left something behind.
        expected.push_back("----- " + product + " has not been completely uninstalled. -----");
        EXPECT_EQ(host_.lines, expected);
        EXPECT_EQ(FolderNames(inst), (std::vector<std::string>{"keep", "uninstall.dat"}));
        // Reached in the cases by its own path, through ToolsLink and as the parent of a supposed
        // menu folder, so its three entries are checked after each one.
        EXPECT_EQ(FolderNames(home_ / "Tools"),
                  (std::vector<std::string>{"inner", "keep", "uninstall.dat"}));
        EXPECT_EQ(FolderNames(apps + "/Other"), std::vector<std::string>{"keep.desktop"});
        EXPECT_TRUE(fs::exists(home_ / "Documents"));
    }
}

TEST_F(SecondStageTest, ListThatIsNotWhatInstallWritesIsRefusedBeforeTheQuestion) {
    fs::create_directories(home_ / "real");
    WriteFile(home_ / "real/uninstall.dat", "Ostrel\r\n");
    fs::create_directory_symlink(home_ / "real", home_ / "linkdir");
    const fs::path list = temp_.path() / "uninstall.dat";
    // The first path is abnormal through its trailing slash, which would also make the system
    // resolve linkdir. The zero byte is added as a counted string because a plain literal would
    // end there. The last text exceeds the limit by the 8 bytes of "Ostrel\r\n".
    const struct {
        std::string bytes, problem;
    } cases[] = {
        {"Ostrel\r\n" + (home_ / "linkdir").string() + "/\r\n", "line 2 is not a normal full path"},
        {"Ostrel\r\n" + home_.string() + std::string(1, '\0') + "/x\r\n",
         "line 2 holds a control character"},
        {"Ostrel\r\n" + std::string(kUninstallListMaxBytes, 'x'), "it is larger than 64 KiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        WriteFile(list, c.bytes);
        host_ = RecordingRemovalHost{};
        // Damage is found while reading, so there is an error box naming the problem but no
        // question and no log. In the refusal cases of the previous test the question is asked
        // first.
        EXPECT_FALSE(RunSecondStage(list, protected_, host_).Ran);
        EXPECT_EQ(host_.errors,
                  std::vector<std::string>{"Uninstall Error|" + ListDamagedMessage(c.problem)});
        EXPECT_TRUE(host_.questions.empty());
        EXPECT_TRUE(host_.lines.empty());
        EXPECT_EQ(FolderNames(home_ / "real"), std::vector<std::string>{"uninstall.dat"});
    }
}

TEST_F(SecondStageTest, OnlyTheProductsOwnEntriesGoFromTheDesktopAndStartupFolders) {
    // No shortcut is chosen, so the entries put in the desktop and autostart folders below are the
    // test's and not the installation's.
    const fs::path list = InstallProduct(ShortcutChoices{false, false, false});
    WriteFile(home_ / "outside.desktop", "target of a link");
    fs::create_directories(home_ / ".config/autostart");
    // Same names, other files: a user's own entry and a link.
    WriteFile(home_ / "Desktop/Ostrel.desktop", "[Desktop Entry]\nExec=/usr/bin/other\n");
    fs::create_symlink(home_ / "outside.desktop", home_ / ".config/autostart/Ostrel.desktop");

    const RemovalOutcome outcome = RunSecondStage(list, protected_, host_);
    // Entries that merely share the product's name are no leftovers of this installation, so
    // keeping them makes the removal neither refused nor incomplete.
    EXPECT_FALSE(outcome.Refused || outcome.Incomplete);
    EXPECT_EQ(ReadFile(home_ / "Desktop/Ostrel.desktop"), "[Desktop Entry]\nExec=/usr/bin/other\n");
    EXPECT_TRUE(fs::is_symlink(home_ / ".config/autostart/Ostrel.desktop"));
    EXPECT_EQ(ReadFile(home_ / "outside.desktop"), "target of a link");
    EXPECT_FALSE(fs::exists(list.parent_path()));
}

TEST_F(SecondStageTest, ReadOnlyFoldersGoAndWhatStaysIsReportedAsIncomplete) {
    const fs::path list = InstallProduct(ShortcutChoices{});
    const fs::path folder = list.parent_path();
    // Deleting a name needs write permission on its folder, which 0555 takes away. For an ordinary
    // user the removal can succeed only if it first gives itself that permission, in skins as well
    // as in the folder above.
    fs::permissions(folder / "skins", fs::perms(0555));
    fs::permissions(folder, fs::perms(0555));
    EXPECT_FALSE(RunSecondStage(list, protected_, host_).Incomplete);
    EXPECT_FALSE(fs::exists(folder));

    const fs::path again = InstallProduct(ShortcutChoices{});
    // Has to come before the hook is set, because assigning a new host replaces the hook along
    // with the recorded lines.
    host_ = RecordingRemovalHost{};
    // Just before its deletion, a skin turns into a folder, which a file deletion cannot take.
    host_.onLine = [&](const std::string& line) {
        if (line == "del : " + folder.string() + "/skins/blue.bmp") {
            fs::remove(folder / "skins/blue.bmp");
            fs::create_directory(folder / "skins/blue.bmp");
        }
    };
    const RemovalOutcome outcome = RunSecondStage(again, protected_, host_);
    EXPECT_TRUE(outcome.Incomplete);
    EXPECT_FALSE(outcome.Refused);
    EXPECT_EQ(ExitStatusOf(outcome), kPartlyRemovedStatus);
    // Stops the test before the index below: with fewer than three lines, size() - 3 would wrap
    // around to a huge unsigned number.
    ASSERT_GE(host_.lines.size(), 3u);
    EXPECT_EQ(host_.lines.back(), "----- Ostrel has not been completely uninstalled: " +
                                      folder.string() + " stays. -----");
    // The log ends with this kept line, a separator and the closing line, which puts it third from
    // the end.
    EXPECT_EQ(host_.lines[host_.lines.size() - 3],
              "*** kept : " + folder.string() + " (not empty)");
    EXPECT_NE(std::find(host_.lines.begin(), host_.lines.end(),
                        "*** left : " + folder.string() + "/skins/blue.bmp (Is a directory)"),
              host_.lines.end());
    // A leftover in skins does not hold back the rest: the program files and uninstall.dat itself
    // are gone.
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"skins"});
}

TEST_F(SecondStageTest, ProductNameThatIsNotAPlainNameIsRefused) {
    fs::create_directories(home_ / "elsewhere");
    WriteFile(home_ / "elsewhere/victim.desktop", "keep");
    const fs::path list = temp_.path() / "uninstall.dat";
    // The names are made to leave the desktop folder when joined to it:
    // Desktop/../elsewhere/victim.desktop is home/elsewhere/victim.desktop, the file created
    // above. They must be turned down as names, before a path is built from them.
    for (const std::string name : {"../elsewhere/victim", "/elsewhere/victim", ".."}) {
        SCOPED_TRACE(name);
        WriteFile(list, name + "\r\n\r\n" + (home_ / "Desktop").string() + "\r\n\r\n" +
                            (home_ / "Desktop").string() + "\r\n");
        host_ = RecordingRemovalHost{};
        EXPECT_FALSE(RunSecondStage(list, protected_, host_).Ran);
        EXPECT_EQ(host_.errors,
                  std::vector<std::string>{"Uninstall Error|" +
                                           ListDamagedMessage("line 1 is not a plain name")});
        EXPECT_TRUE(fs::exists(home_ / "elsewhere/victim.desktop"));
    }
}

TEST_F(SecondStageTest, MenuFolderThatDoesNotExistWritesNoLine) {
    const fs::path inst = temp_.path() / "inst";
    fs::create_directories(inst);
    WriteFile(inst / "uninstall.dat", "Ostrel\r\n" + inst.string() + "\r\n" +
                                          (home_ / "Desktop").string() + "\r\n" +
                                          (home_ / ".local/share/applications/Ostrel").string() +
                                          "\r\n\r\nfolder install .\r\nfolder group .\r\n");
    const RemovalOutcome outcome = RunSecondStage(inst / "uninstall.dat", protected_, host_);
    EXPECT_TRUE(outcome.Ran);
    EXPECT_FALSE(outcome.Refused || outcome.Incomplete);
    // The menu step leaves only its two separators. The list file goes although no record names
    // it; otherwise the recorded folder could not be emptied.
    EXPECT_EQ(host_.lines,
              (std::vector<std::string>{"----- Preparing to uninstall Ostrel -----", " ", " ",
                                        "del : " + inst.string() + "/uninstall.dat",
                                        "*** rmdir : " + inst.string(), " ",
                                        "----- Ostrel has been uninstalled. -----"}));
}

TEST_F(SecondStageTest, WhatTheInstallationDidNotMakeIsKeptAndTheClosingLineSaysWhere) {
    const fs::path list = InstallProduct(ShortcutChoices{true, true, true});
    const fs::path folder = list.parent_path();
    const std::string group = (home_ / ".local/share/applications/Ostrel").string();
    // The calculator's own files beside it go; the user's and other programs' files stay.
    WriteFile(folder / "ostrel.ini", "[Settings]\n");
    WriteFile(folder / ".ostrel.ini.Ab12Cd", "half written");
    WriteFile(folder / ".ostrel.ini.saving-Xy34Zw", "half written");
    // Starts like the two half-written files above, but its last part has seven characters where
    // theirs have six. It is reported as not installed, so the beginning of the name alone is not
    // enough to have a file deleted.
    WriteFile(folder / ".ostrel.ini.notours", "someone else's");
    WriteFile(folder / "skins/mine.osk", "my own skin");
    WriteFile(group + "/mine.desktop", "[Desktop Entry]\n");

    const RemovalOutcome outcome = RunSecondStage(list, protected_, host_);
    EXPECT_EQ(ExitStatusOf(outcome), kPartlyRemovedStatus);
    // Holds the folders in the order they were worked on, menu folder first. The closing line
    // lists them in the same order.
    EXPECT_EQ(outcome.Staying, (std::vector<std::string>{group, folder.string()}));
    // Looks for each line anywhere in the log, so this test does not depend on order, which other
    // tests fix.
    for (const std::string& line : {
             "del : " + folder.string() + "/ostrel.ini",
             "del : " + folder.string() + "/.ostrel.ini.Ab12Cd",
             "del : " + folder.string() + "/.ostrel.ini.saving-Xy34Zw",
             "*** kept : " + folder.string() + "/.ostrel.ini.notours (not installed)",
             "*** kept : " + folder.string() + "/skins/mine.osk (not installed)",
             "*** kept : " + group + "/mine.desktop (not installed)",
         }) {
        EXPECT_NE(std::find(host_.lines.begin(), host_.lines.end(), line), host_.lines.end())
            << line;
    }
    // With two places left the line joins them with a comma and says "stay"; with a single one it
    // says "stays".
    EXPECT_EQ(host_.lines.back(), "----- Ostrel has not been completely uninstalled: " + group +
                                      ", " + folder.string() + " stay. -----");
    EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{".ostrel.ini.notours", "skins"}));
    EXPECT_EQ(FolderNames(folder / "skins"), std::vector<std::string>{"mine.osk"});
    EXPECT_EQ(FolderNames(group), std::vector<std::string>{"mine.desktop"});
    EXPECT_FALSE(fs::exists(home_ / "Desktop/Ostrel.desktop"));
}

TEST_F(SecondStageTest, AMenuFolderThatWasThereAndAnotherInstallationsEntriesStay) {
    const std::string group = (home_ / ".local/share/applications/Ostrel").string();
    const fs::path list = InstallProduct(ShortcutChoices{true, false, true});
    // The menu folder was the user's, with their own entry in it, before the installation.
    WriteFile(group + "/mine.desktop", "[Desktop Entry]\n");
    const UninstallListParse read = ReadUninstallList(list);
    ASSERT_TRUE(read.List);
    UninstallList fixed = *read.List;
    // Drops the record that the menu folder itself was created, which is the line "folder group ."
    // in the file. The records of the entries inside remain, so they may still be deleted while
    // the folder may not.
    std::erase_if(fixed.Created, [](const CreatedItem& item) {
        return item.Root == CreatedRoot::ProgramGroup && item.RelativePath == ".";
    });
    fs::remove(list);
    WriteFile(list, FormatUninstallList(fixed));
    // A second installation elsewhere made the entries start its own program since.
    const std::string other = (home_ / "Other/Ostrel").string();
    std::string entry = ReadFile(group + "/Ostrel.desktop");
    // Replaces each mention of the installation folder until none is found. The loop ends because
    // the new path, Other/Ostrel under the home, does not contain the old one.
    for (std::size_t at; (at = entry.find(list.parent_path().string())) != std::string::npos;) {
        entry.replace(at, list.parent_path().string().size(), other);
    }
    fs::remove(group + "/Ostrel.desktop");
    WriteFile(group + "/Ostrel.desktop", entry);

    const RemovalOutcome outcome = RunSecondStage(list, protected_, host_);
    // The recorded Ostrel.desktop now starts another program and is kept, which is enough for this
    // status even though the installation folder goes completely.
    EXPECT_EQ(ExitStatusOf(outcome), kPartlyRemovedStatus);
    EXPECT_NE(
        std::find(host_.lines.begin(), host_.lines.end(),
                  "*** kept : " + group + "/Ostrel.desktop (does not start this installation)"),
        host_.lines.end());
    // HelpFile.desktop and Uninstall.desktop still start this installation and are gone, so the
    // decision is made for each entry and not for the menu folder as a whole.
    EXPECT_EQ(FolderNames(group), (std::vector<std::string>{"Ostrel.desktop", "mine.desktop"}));
    EXPECT_EQ(ReadFile(group + "/Ostrel.desktop"), entry);
    EXPECT_FALSE(fs::exists(list.parent_path()));
}

TEST_F(SecondStageTest, AListThatRecordsNoCreatedItemsRemovesNothing) {
    const fs::path list = InstallProduct(ShortcutChoices{true, true, true});
    const UninstallListParse read = ReadUninstallList(list);
    ASSERT_TRUE(read.List);
    UninstallList older = *read.List;
    // Empties the record but keeps the names and paths, so the list still reads well and its
    // folder is the right one. The missing record is the sole ground for the refusal.
    older.Created.clear();
    fs::remove(list);
    WriteFile(list, FormatUninstallList(older));

    const RemovalOutcome outcome = RunSecondStage(list, protected_, host_);
    EXPECT_EQ(ExitStatusOf(outcome), kNothingRemovedStatus);
    EXPECT_EQ(host_.lines[host_.lines.size() - 3], "*** refused : " + list.parent_path().string() +
                                                       " (" + std::string(kNoRecordReason) + ")");
    EXPECT_TRUE(fs::exists(list));
    // The refusal covers the shortcuts too: desktop and menu entries stay, so the user keeps a
    // working installation rather than one without its entries.
    EXPECT_TRUE(fs::exists(home_ / "Desktop/Ostrel.desktop"));
    EXPECT_TRUE(fs::exists(home_ / ".local/share/applications/Ostrel/Ostrel.desktop"));
}

}  // namespace
