/*
 * Checks which desktop entries the shortcut step writes, where they land and what they contain,
 * without the wizard. The fixture's MakeShortcuts runs the steps in the order they need: parent
 * folder, shortcut folders in the context, installation record, then CreateShortcuts. The tests
 * that write files go through it, while the text of an entry is also checked directly through
 * DesktopEntryText.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/process_start.h"
#include "engine/shortcuts.h"
#include "install_test_support.h"

namespace fs = std::filesystem;
using namespace ostrel;
using namespace ostrel::testing;

namespace {

class ShortcutsTest : public ::testing::Test {
  protected:
    // Of the three special folders only Desktop is made here; the step creates the other two when
    // it needs them, but leaves out a missing Desktop.
    void SetUp() override {
        home_ = temp_.path() / "home";
        fs::create_directories(home_ / "Desktop");
        folders_ = SpecialFolders{(home_ / "Desktop").string(),
                                  (home_ / ".local/share/applications").string(),
                                  (home_ / ".config/autostart").string()};
        context_ = MakeInstallContext("/medium", (temp_.path() / "opt/Ostrel").string(), "");
    }

    // The shortcut step of an installation into a fresh folder, recorded in its list.
    std::vector<std::string> MakeShortcuts(InstallContext& context, const ShortcutChoices& choices,
                                           const std::optional<SpecialFolders>& folders) {
        fs::create_directories(fs::path(context.InstallPath).parent_path());
        SetShortcutFolders(context, folders);
        InstallationRecord record(context, std::nullopt, {});
        // EXPECT, because a fatal ASSERT may only be used in a function that returns void, as
        // ExpectValid does.
        EXPECT_TRUE(record.OpenInstallFolder());
        std::vector<std::string> failures = CreateShortcuts(context, choices, record);
        recorded_ = record.List().Created;
        return failures;
    }

    void ExpectValid(const fs::path& entry) {
        ASSERT_TRUE(fs::exists(entry)) << entry;
        EXPECT_EQ(ValidateDesktopEntry(entry), "") << entry;
    }

    TempFolder temp_;
    fs::path home_;
    SpecialFolders folders_;
    InstallContext context_;
    std::vector<CreatedItem> recorded_;
};

TEST_F(ShortcutsTest, EachCheckBoxMakesItsShortcuts) {
    ASSERT_TRUE(FindProgramInPath("desktop-file-validate")) << "desktop-file-validate is needed";
    struct Case {
        ShortcutChoices choices;
        std::vector<std::string> desktop, group, startup;
    };
    const std::vector<std::string> none;
    const std::vector<std::string> program = {"Ostrel.desktop"};
    const std::vector<std::string> all = {"HelpFile.desktop", "Ostrel.desktop",
                                          "Uninstall.desktop"};
    // The flags run Desktop, Startup, StartMenu, so {false, true, false} makes the autostart entry
    // alone. The names in each list are in alphabetical order because the vectors are compared
    // position by position.
    const Case cases[] = {
        {ShortcutChoices{}, program, all, none},
        {ShortcutChoices{false, false, false}, none, none, none},
        {ShortcutChoices{false, true, false}, none, none, program},
        {ShortcutChoices{true, true, true}, program, all, program},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.choices.Desktop) + std::to_string(c.choices.Startup) +
                     std::to_string(c.choices.StartMenu));
        // Clears the entries of the previous row, which would otherwise be counted again. Desktop
        // has to be made anew, or its shortcut would be skipped.
        fs::remove_all(home_);
        fs::create_directories(home_ / "Desktop");
        InstallContext context = context_;
        EXPECT_TRUE(MakeShortcuts(context, c.choices, folders_).empty());

        // The folders reach the list file whichever boxes are checked.
        EXPECT_EQ(context.DesktopFolder, folders_.Desktop);
        EXPECT_EQ(context.ProgramGroupFolder, folders_.Programs + "/Ostrel");
        EXPECT_EQ(context.StartupFolder, folders_.Startup);
        EXPECT_EQ(FolderNames(context.DesktopFolder), c.desktop);
        EXPECT_EQ(FolderNames(context.ProgramGroupFolder), c.group);
        // With the box off the group folder isn't even created, although the context still names
        // it.
        EXPECT_EQ(fs::exists(context.ProgramGroupFolder), c.choices.StartMenu);
        EXPECT_EQ(FolderNames(context.StartupFolder), c.startup);
        for (const fs::path folder :
             {context.DesktopFolder, context.ProgramGroupFolder, context.StartupFolder}) {
            for (const std::string& name : FolderNames(folder)) {
                ExpectValid(folder / name);
            }
        }
    }
}

TEST_F(ShortcutsTest, EntriesCarryTargetWorkingFolderAndIcon) {
    context_.InstallPath = "/opt/My Tools/100% \"Ostrel\"";
    const std::string program = DesktopEntryText(context_, ShortcutKind::Program);
    // Escaped twice: the quote becomes \" inside the quoted argument, and the backslash is then
    // doubled as in any string value, so the file holds \\" before Ostrel. The percent sign is
    // doubled because a single one starts a field code.
    EXPECT_NE(program.find("\nExec=\"/opt/My Tools/100%% \\\\\"Ostrel\\\\\"/Ostrel\"\n"),
              std::string::npos)
        << program;
    // Path is a plain value, not a command line, so it is neither quoted nor has its percent sign
    // doubled.
    EXPECT_NE(program.find("\nPath=/opt/My Tools/100% \"Ostrel\"\n"), std::string::npos);
    EXPECT_NE(program.find("\nIcon=ostrel\n"), std::string::npos);

    context_.InstallPath = "/opt/Ostrel";
    EXPECT_NE(DesktopEntryText(context_, ShortcutKind::Help)
                  .find("\nExec=xdg-open \"/opt/Ostrel/Ostrel.pdf\"\n"),
              std::string::npos);
    EXPECT_NE(DesktopEntryText(context_, ShortcutKind::Removal)
                  .find("\nExec=\"/opt/Ostrel/Uninstall\"\n"),
              std::string::npos);

    // Unusual folder names still give valid entries.
    context_.InstallPath = (temp_.path() / "My $Tools `x` \\ 50%").string();
    EXPECT_TRUE(MakeShortcuts(context_, ShortcutChoices{true, true, true}, folders_).empty());
    ExpectValid(home_ / "Desktop/Ostrel.desktop");
    ExpectValid(home_ / ".local/share/applications/Ostrel/Uninstall.desktop");
}

TEST_F(ShortcutsTest, WithoutSpecialFoldersNothingIsMadeAndFieldsStayEmpty) {
    EXPECT_TRUE(MakeShortcuts(context_, ShortcutChoices{true, true, true}, std::nullopt).empty());
    EXPECT_EQ(context_.DesktopFolder, "");
    EXPECT_EQ(context_.ProgramGroupFolder, "");
    EXPECT_EQ(context_.StartupFolder, "");
    // The folder exists, so an entry would show up here if the step fell back to it.
    EXPECT_TRUE(FolderNames(home_ / "Desktop").empty());
}

TEST_F(ShortcutsTest, MissingDesktopFolderIsSkippedSilently) {
    fs::remove_all(home_ / "Desktop");
    // An empty failure list: a missing Desktop is no error, and the start menu entries are still
    // made.
    EXPECT_TRUE(MakeShortcuts(context_, ShortcutChoices{}, folders_).empty());
    EXPECT_FALSE(fs::exists(home_ / "Desktop"));
    EXPECT_EQ(FolderNames(context_.ProgramGroupFolder).size(), 3u);
}

}  // namespace
