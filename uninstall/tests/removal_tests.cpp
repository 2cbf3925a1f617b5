#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/run_installation.h"
#include "install_test_support.h"
#include "recording_removal_host.h"
#include "removal/remove_folder_tree.h"
#include "removal/run_removal.h"

namespace fs = std::filesystem;
using namespace ostrel;
using namespace ostrel::testing;

namespace {

class RemoveFolderTreeTest : public ::testing::Test {
  protected:
    std::string Root() const { return (temp_.path() / "Ostrel").string(); }
    TempFolder temp_;
    RecordingRemovalHost host_;
};

TEST_F(RemoveFolderTreeTest, SubfoldersGoFirstAndEveryKindOfFileIsDeleted) {
    const fs::path root = Root();
    fs::create_directories(root / "skins");
    fs::create_directories(root / "zeta/deeper");
    WriteFile(root / "skins/blue.osk", "s");
    WriteFile(root / "skins/blue.bmp", "b");
    WriteFile(root / "zeta/deeper/x", "x");
    WriteFile(root / ".hidden", "h");
    WriteFile(root / "Ostrel", "p");
    WriteFile(root / "uninstall.dat", "l");
    fs::permissions(root / "Ostrel", fs::perms::owner_read, fs::perm_options::replace);
    fs::permissions(root / "skins/blue.bmp", fs::perms::none, fs::perm_options::replace);

    // A trailing "/" names the same folder.
    EXPECT_EQ(RemoveFolderTree(Root() + "/", host_), TreeEnd::Removed);

    const std::string r = Root();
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

TEST_F(RemoveFolderTreeTest, LinksAreDeletedAsLinksNeverFollowed) {
    const fs::path root = Root();
    const fs::path outside = temp_.path() / "outside";
    fs::create_directories(root);
    fs::create_directories(outside / "inner");
    WriteFile(outside / "keep.txt", "k");
    WriteFile(outside / "inner/keep2.txt", "k");
    fs::create_directory_symlink(outside, root / "folder-link");
    fs::create_symlink(outside / "keep.txt", root / "file-link");
    fs::create_symlink(temp_.path() / "nowhere", root / "dangling");
    fs::permissions(outside / "keep.txt", fs::perms::owner_read, fs::perm_options::replace);

    EXPECT_EQ(RemoveFolderTree(Root(), host_), TreeEnd::Removed);
    EXPECT_EQ(host_.lines, (std::vector<std::string>{
                               "del : " + Root() + "/dangling",
                               "del : " + Root() + "/file-link",
                               "del : " + Root() + "/folder-link",
                               "*** rmdir : " + Root(),
                           }));
    EXPECT_FALSE(fs::exists(root));
    EXPECT_EQ(FolderNames(outside), (std::vector<std::string>{"inner", "keep.txt"}));
    EXPECT_EQ(FolderNames(outside / "inner"), std::vector<std::string>{"keep2.txt"});
    // The link target's mode was not touched.
    EXPECT_EQ(fs::status(outside / "keep.txt").permissions(), fs::perms::owner_read);
}

TEST_F(RemoveFolderTreeTest, FileThatCannotBeDeletedEndsItsFolderAndIsPassedOver) {
    const fs::path root = Root();
    fs::create_directories(root / "skins");
    WriteFile(root / "skins/a.osk", "a");
    WriteFile(root / "skins/b.osk", "b");
    WriteFile(root / "Ostrel", "p");
    // Just before its deletion, a.osk turns into a folder, which a file deletion cannot take.
    host_.onLine = [&](const std::string& line) {
        if (line == "del : " + Root() + "/skins/a.osk") {
            fs::remove(root / "skins/a.osk");
            fs::create_directory(root / "skins/a.osk");
        }
    };

    EXPECT_EQ(RemoveFolderTree(Root(), host_), TreeEnd::Failed);
    EXPECT_EQ(host_.lines, (std::vector<std::string>{
                               "del : " + Root() + "/skins/a.osk",
                               "del : " + Root() + "/Ostrel",
                               "*** rmdir : " + Root(),
                           }));
    EXPECT_EQ(FolderNames(root), std::vector<std::string>{"skins"});
    EXPECT_EQ(FolderNames(root / "skins"), (std::vector<std::string>{"a.osk", "b.osk"}));
}

TEST_F(RemoveFolderTreeTest, MissingFolderWritesNothing) {
    EXPECT_EQ(RemoveFolderTree(Root(), host_), TreeEnd::Failed);
    EXPECT_TRUE(host_.lines.empty());
}

TEST_F(RemoveFolderTreeTest, EndingTheProgramStopsAtOnce) {
    fs::create_directories(Root());
    for (const char* name : {"a", "b", "c"}) {
        WriteFile(fs::path(Root()) / name, name);
    }
    host_.endAfterTurns = 2;  // before a, after a, then ended before b
    EXPECT_EQ(RemoveFolderTree(Root(), host_), TreeEnd::Stopped);
    EXPECT_EQ(host_.lines, std::vector<std::string>{"del : " + Root() + "/a"});
    EXPECT_EQ(FolderNames(Root()), (std::vector<std::string>{"b", "c"}));
}

// A real installation made by the installation engine, then removed.
class SecondStageTest : public ::testing::Test {
  protected:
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
        protected_.Home = home_.string();
        protected_.UserFolders = {(home_ / "Desktop").string(), (home_ / "Documents").string()};
    }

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
        return fs::path(context.InstallPath) / "uninstall.dat";
    }

    TempFolder temp_;
    fs::path home_, source_;
    ProtectedFolders protected_;
    RecordingRemovalHost host_;
};

TEST_F(SecondStageTest, MissingListShowsOnlyTheErrorBox) {
    const RemovalOutcome outcome =
        RunSecondStage(temp_.path() / "nowhere/uninstall.dat", protected_, host_);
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
    EXPECT_EQ(host_.questions, std::vector<std::string>{"Uninstall|    Uninstall Ostrel ?    "});
    EXPECT_TRUE(host_.lines.empty());
    EXPECT_TRUE(fs::exists(list));
    EXPECT_TRUE(fs::exists(home_ / "Desktop/Ostrel.desktop"));
}

TEST_F(SecondStageTest, RemovesShortcutsGroupAndInstallationFolder) {
    const fs::path list = InstallProduct(ShortcutChoices{true, true, true});
    WriteFile(home_ / "Desktop/notes.txt", "mine");
    WriteFile(home_ / ".config/autostart/other.desktop", "theirs");

    const RemovalOutcome outcome = RunSecondStage(list, protected_, host_);
    EXPECT_TRUE(outcome.Ran);
    EXPECT_FALSE(outcome.Refused);
    EXPECT_EQ(host_.waits, 1);

    const std::string group = (home_ / ".local/share/applications/Ostrel").string();
    const std::string folder = (home_ / ".local/opt/Ostrel").string();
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

TEST_F(SecondStageTest, DamagedListIsRefusedFolderByFolderAndTheRemovalStillEnds) {
    struct Case {
        std::string listText;
        std::vector<std::string> refusals;
    };
    const std::string home = home_.string();
    const std::string apps = (home_ / ".local/share/applications").string();
    fs::create_directories(apps + "/Other");
    fs::create_directories(home_ / "Documents");
    fs::create_directories(home_ / "Tools");
    WriteFile(home_ / "Tools/keep", "k");
    fs::create_directory_symlink(home_ / "Tools", home_ / "ToolsLink");
    WriteFile(home_ / "Tools/uninstall.dat", "");
    const Case cases[] = {
        {"Ostrel\r\n", {"*** refused : (empty path)", "*** refused : (empty path)"}},
        {"Ostrel\r\n" + home + "\r\n\r\n" + apps + "\r\n",
         {"*** refused : " + apps + " (not named Ostrel)",
          "*** refused : " + home + " (the home folder or a folder above it)"}},
        {"Ostrel\r\n/\r\n\r\n" + apps + "/Other\r\n",
         {"*** refused : " + apps + "/Other (not named Ostrel)",
          "*** refused : / (a filesystem root)"}},
        {"Ostrel\r\n" + home + "/Documents\r\n\r\n" + temp_.path().string() + "\r\n",
         {"*** refused : " + temp_.path().string() + " (the home folder or a folder above it)",
          "*** refused : " + home + "/Documents (a standard user folder or a folder above one)"}},
        {"Ostrel\r\n" + home + "/ToolsLink\r\n\r\nrelative/Ostrel\r\n",
         {"*** refused : relative/Ostrel (not a full path)",
          "*** refused : " + home + "/ToolsLink (a symbolic link)"}},
        {"Ostrel\r\n" + home + "/.local\r\n",
         {"*** refused : (empty path)",
          "*** refused : " + home + "/.local (holds no uninstall.dat)"}},
    };
    const fs::path list = temp_.path() / "uninstall.dat";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listText);
        WriteFile(list, c.listText);
        host_ = RecordingRemovalHost{};
        const RemovalOutcome outcome = RunSecondStage(list, protected_, host_);
        EXPECT_TRUE(outcome.Refused);
        EXPECT_EQ(host_.lines,
                  (std::vector<std::string>{"----- Preparing to uninstall Ostrel -----", " ",
                                            c.refusals[0], " ", c.refusals[1], " ",
                                            "----- Ostrel has been uninstalled. -----"}));
        EXPECT_TRUE(fs::exists(home_ / "Tools/keep"));
        EXPECT_TRUE(fs::exists(apps + "/Other"));
        EXPECT_TRUE(fs::exists(home_ / "Documents"));
    }
}

}  // namespace

namespace {

TEST_F(SecondStageTest, ProductNameThatIsNotAPlainNameDeletesNoShortcut) {
    fs::create_directories(home_ / "elsewhere");
    WriteFile(home_ / "elsewhere/victim.desktop", "keep");
    WriteFile(home_ / "Desktop/keep.desktop", "keep");
    const fs::path list = temp_.path() / "uninstall.dat";
    for (const std::string name : {"../elsewhere/victim", "/elsewhere/victim", ".."}) {
        SCOPED_TRACE(name);
        WriteFile(list, name + "\r\n\r\n" + (home_ / "Desktop").string() + "\r\n\r\n" +
                            (home_ / "Desktop").string() + "\r\n");
        host_ = RecordingRemovalHost{};
        RunSecondStage(list, protected_, host_);
        EXPECT_TRUE(fs::exists(home_ / "elsewhere/victim.desktop"));
        EXPECT_TRUE(fs::exists(home_ / "Desktop/keep.desktop"));
    }
}

TEST_F(SecondStageTest, FoldersThatDoNotExistWriteNoLine) {
    const fs::path list = temp_.path() / "uninstall.dat";
    WriteFile(list, "Ostrel\r\n" + (home_ / "gone/Ostrel").string() + "\r\n" +
                        (home_ / "Desktop").string() + "\r\n" +
                        (home_ / ".local/share/applications/Ostrel").string() + "\r\n");
    const RemovalOutcome outcome = RunSecondStage(list, protected_, host_);
    EXPECT_TRUE(outcome.Ran);
    EXPECT_FALSE(outcome.Refused);
    EXPECT_EQ(host_.lines,
              (std::vector<std::string>{"----- Preparing to uninstall Ostrel -----", " ", " ", " ",
                                        "----- Ostrel has been uninstalled. -----"}));
}

}  // namespace
