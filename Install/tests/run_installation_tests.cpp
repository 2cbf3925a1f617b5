/*
 * Runs whole installations inside a temporary folder and checks what they leave behind: the
 * outcome, the log text, the installed files and the lines of uninstall.dat. A test fills the
 * source folder first, then Install builds a context and hands it to RunInstallation together with
 * a host that records every request and a registrar that only notes paths. Log and errors pile up
 * in the host, so tests that install more than once put a new host in place or clear the log
 * between runs. Several tests install twice into the same folder, because the list left by the
 * first run decides what the second may replace.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/file_operations.h"
#include "engine/run_installation.h"
#include "engine/uninstall_list.h"
#include "install_test_support.h"

namespace fs = std::filesystem;
using namespace ostrel;
using namespace ostrel::testing;

namespace {

// The order counts: the log names missing files in this order, and
// EveryMissingFileIsListedAndNothingIsCreated builds its expected text by walking this list.
const std::vector<std::string> kPayloadNames = {"ostrel.png", "Ostr0.dat", "Ostrel.pdf",
                                                "Ostr1.dat", "uninst.dat"};

// Lays out a source folder, an icon folder and a home folder side by side under one TempFolder, so
// no run touches the real account. SetUp leaves system_ unmade on purpose: tests of refused runs
// take its absence as proof that nothing was copied there.
class RunInstallationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        source_ = temp_.path() / "medium";
        system_ = temp_.path() / "share/icons/hicolor/256x256/apps";
        home_ = temp_.path() / "home";
        fs::create_directories(source_);
        fs::create_directories(home_ / "Desktop");
        // FreshHost builds its folders from home_, so home_ has to be set before this call.
        host_ = FreshHost();
    }

    // A host that makes its shortcuts in the test's home folder.
    RecordingHost FreshHost(ShortcutChoices choices = {}) {
        RecordingHost host;
        host.choices = choices;
        // The order is desktop, programs, autostart. The menu group is a folder Ostrel below the
        // second one, which is where the tests look for it.
        host.folders = SpecialFolders{(home_ / "Desktop").string(),
                                      (home_ / ".local/share/applications").string(),
                                      (home_ / ".config/autostart").string()};
        return host;
    }

    void WritePayload() {
        for (const std::string& name : kPayloadNames) {
            // Each file's content names its source file, so a check of an installed file also
            // shows which payload file it came from.
            WriteFile(source_ / name, "payload of " + name);
        }
    }

    void WriteSkins(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            WriteFile(source_ / name, "skin " + name);
        }
    }

    InstallContext Context(const fs::path& installPath) {
        return MakeInstallContext(source_.string(), installPath.string(), system_.string());
    }

    InstallOutcome Install(const fs::path& installPath) {
        // The context is built anew for each run. A test that has to change it first, such as the
        // one for component dates, calls Context and RunInstallation itself.
        context_ = Context(installPath);
        return RunInstallation(context_, host_, registrar_);
    }

    TempFolder temp_;
    fs::path source_, system_, home_;
    RecordingHost host_;
    FakeRegistrar registrar_;
    InstallContext context_;
};

TEST_F(RunInstallationTest, FirstInstallationLogsEveryStepAndInstallsTheLayout) {
    WritePayload();
    WriteSkins({"blue.os0", "blue.bm0", "green.os0", "green.bm0", "red.os0", "red.bm0"});
    const fs::path target = temp_.path() / "opt/Ostrel";
    // Only the parent is made: the run creates the last folder of the path itself but refuses a
    // path whose parent is missing.
    fs::create_directories(target.parent_path());

    EXPECT_EQ(Install(target), InstallOutcome::Complete);

    // The two leading empty strings come from the two line breaks that open the log. Six skin
    // files give a count of 3, since only the .os0 files are counted and each .bm0 file is copied
    // along uncounted.
    const std::vector<std::string> expected = {
        "",
        "",
        "Checking necessary files...  done",
        "",
        "Creating directories...  done",
        "",
        "Registering components...",
        "  - ostrel.png : registering",
        "",
        "Copying files...  done",
        "",
        "Creating required shortcuts (if any)...  done",
        "",
        "Copying skins...",
        "  - 3 skins found",
        "",
        "INSTALLATION COMPLETE",
    };
    EXPECT_EQ(SplitCrLf(host_.log), expected);
    EXPECT_TRUE(host_.errors.empty());
    EXPECT_TRUE(host_.finishEnabled);
    EXPECT_EQ(host_.finishCaption, "Next >");
    EXPECT_EQ(host_.shortcutCalls, 1);

    // FolderNames sorts by character code, so names with a capital letter come before those in
    // lower case.
    EXPECT_EQ(FolderNames(target),
              (std::vector<std::string>{"Ostrel", "Ostrel.manifest", "Ostrel.pdf", "Uninstall",
                                        "skins", "uninstall.dat"}));
    EXPECT_EQ(FolderNames(target / "skins"),
              (std::vector<std::string>{"blue.bmp", "blue.osk", "green.bmp", "green.osk", "red.bmp",
                                        "red.osk"}));
    EXPECT_EQ(ReadFile(target / "Ostrel"), "payload of Ostr0.dat");
    EXPECT_EQ(ReadFile(target / "skins/blue.osk"), "skin blue.os0");
    EXPECT_EQ(ReadFile(system_ / "ostrel.png"), "payload of ostrel.png");
    EXPECT_EQ(registrar_.registered, std::vector<fs::path>{system_ / "ostrel.png"});
    // Both programs are runnable even though the payload files were not.
    EXPECT_NE(fs::status(target / "Ostrel").permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_NE(fs::status(target / "Uninstall").permissions() & fs::perms::owner_exec,
              fs::perms::none);

    // If the list cannot be read, value_or supplies an empty one, and the checks below fail with a
    // message instead of reading an optional that holds nothing.
    const UninstallList list =
        ReadUninstallList(target / "uninstall.dat").List.value_or(UninstallList{});
    EXPECT_EQ(list.ProductName, "Ostrel");
    EXPECT_EQ(list.InstallFolder, target.string());
    EXPECT_EQ(list.ProgramGroupFolder, (home_ / ".local/share/applications/Ostrel").string());
}

// With an empty source folder the run stops at its first stage. All missing files are listed in
// one go, the log ends after the last of them without a line break, and the Finish button is still
// enabled so that the user can leave.
TEST_F(RunInstallationTest, EveryMissingFileIsListedAndNothingIsCreated) {
    const fs::path target = temp_.path() / "Ostrel";
    EXPECT_EQ(Install(target), InstallOutcome::FilesMissing);

    std::string expected = "\r\n\r\nChecking necessary files...";
    for (const std::string& name : kPayloadNames) {
        expected += "\r\n  ERROR : " + name + " is missing";
    }
    EXPECT_EQ(host_.log, expected);
    EXPECT_EQ(host_.errors,
              std::vector<std::string>{"Install error|    Some files are missing - see log    "});
    EXPECT_EQ(host_.finishCaption, "Finish");
    EXPECT_TRUE(host_.finishEnabled);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_FALSE(fs::exists(system_));
    EXPECT_TRUE(registrar_.registered.empty());
    EXPECT_EQ(host_.shortcutCalls, 0);
}

TEST_F(RunInstallationTest, OneMissingFileIsNamedAlone) {
    for (const std::string& missing : kPayloadNames) {
        fs::remove_all(source_);
        fs::create_directories(source_);
        WritePayload();
        fs::remove(source_ / missing);
        // A folder of the name does not stand in for the payload file.
        fs::create_directory(source_ / missing);
        // The log has to start empty for each name, because the check below compares the whole
        // text.
        host_ = RecordingHost{};
        EXPECT_EQ(Install(temp_.path() / "Ostrel"), InstallOutcome::FilesMissing);
        EXPECT_EQ(host_.log,
                  "\r\n\r\nChecking necessary files...\r\n  ERROR : " + missing + " is missing");
        fs::remove(source_ / missing);
    }
}

// Dates are compared by day, not by time. The source is from 15 January at 18:00, so a component
// from the 15th at 03:00 counts as equal and stays even when forced, while one from the 10th is
// replaced, but only when forced. A newer one from the 20th stays as well.
TEST_F(RunInstallationTest, ComponentDateRuleDecidesCopyAndRegistration) {
    struct Case {
        const char* what;
        int targetDay;  // day of January 2024 of the installed component; the source has the 15th
        int targetHour;
        bool forced;
        const char* line;
        bool replaced;
    };
    const Case cases[] = {
        {"older, not forced", 10, 12, false,
         "  - ostrel.png : a previous version has been found and left unchanged", false},
        {"older, forced", 10, 12, true,
         "  - ostrel.png : a previous version has been found and updated", true},
        {"same day, other hour", 15, 3, true, "  - ostrel.png : has been found and left unchanged",
         false},
        {"newer", 20, 12, true,
         "  - ostrel.png : a recent version has been found and left unchanged", false},
    };
    WritePayload();
    SetFileDate(source_ / "ostrel.png", 2024, 1, 15, 18);
    fs::create_directories(system_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier case may have replaced the component, so its old content is written again.
        // The date is set after that, since writing changes it.
        WriteFile(system_ / "ostrel.png", "installed earlier");
        SetFileDate(system_ / "ostrel.png", 2024, 1, c.targetDay, c.targetHour);
        host_ = RecordingHost{};
        registrar_ = FakeRegistrar{};
        context_ = Context(temp_.path() / "Ostrel");
        // Any text in this slot stands for forced here, and an empty one for not forced.
        context_.Payload.InstalledNames[1] = c.forced ? "forced" : "";
        ASSERT_EQ(RunInstallation(context_, host_, registrar_), InstallOutcome::Complete);

        const std::vector<std::string> lines = SplitCrLf(host_.log);
        // The fixed positions follow the log's layout: two empty lines, the file check, an empty
        // line, the directories, an empty line, then the heading at 6 and the component at 7.
        ASSERT_GE(lines.size(), 9u);
        EXPECT_EQ(lines[6], "Registering components...");
        EXPECT_EQ(lines[7], c.line);
        EXPECT_EQ(lines[8], "");
        EXPECT_EQ(ReadFile(system_ / "ostrel.png"),
                  c.replaced ? "payload of ostrel.png" : "installed earlier");
        // Registration goes with the copy: a component that was left alone is not registered
        // again.
        EXPECT_EQ(registrar_.registered.size(), c.replaced ? 1u : 0u);
    }
}

// A run that fails halfway takes back what it made and leaves what it found. The manifest folder
// lets the run get as far as copying, so the icon and some program files may already be in place
// when it stops.
TEST_F(RunInstallationTest, CopyFailureRemovesWhatThisRunMade) {
    WritePayload();
    WriteSkins({"blue.os0", "blue.bm0"});
    const fs::path target = temp_.path() / "opt/Ostrel";
    fs::create_directories(target / "skins");
    // A folder where the manifest must go cannot be replaced by a file, even when allowed to.
    fs::create_directory(target / "Ostrel.manifest");
    // Without this answer the run would end at the question about existing files and never reach
    // the copy that is meant to fail.
    host_.replaceExisting = true;

    EXPECT_EQ(Install(target), InstallOutcome::CopyFailed);

    const std::vector<std::string> lines = SplitCrLf(host_.log);
    // This stops the test before the fixed positions below are read. The "replaced" line at 3
    // moves the later stages down by one compared with a plain run, so "Copying files..." stands
    // at 10 instead of 9.
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[3], "  - " + (target / "Ostrel.manifest").string() +
                            " : replaced, it was not made by Ostrel");
    EXPECT_EQ(lines[10], "Copying files...");
    EXPECT_EQ(lines[11], "  - Ostrel.manifest : ERROR, existing file probably in use");
    EXPECT_EQ(lines[13], "Removing the files of this installation...  done");
    EXPECT_EQ(host_.errors,
              std::vector<std::string>{"Install error|    Error while copying - see log    "});
    EXPECT_EQ(host_.finishCaption, "Finish");
    EXPECT_TRUE(host_.finishEnabled);
    // The folders that were there stay; the program files, the list and the icon went again.
    EXPECT_EQ(FolderNames(target), (std::vector<std::string>{"Ostrel.manifest", "skins"}));
    EXPECT_FALSE(fs::exists(system_ / "ostrel.png"));
    EXPECT_FALSE(fs::exists(home_ / "Desktop/Ostrel.desktop"));
}

TEST_F(RunInstallationTest, FolderWhoseParentIsMissingIsRefusedNamingIt) {
    WritePayload();
    EXPECT_EQ(Install(temp_.path() / "no/such/Ostrel"), InstallOutcome::Refused);
    // The message names the topmost missing folder: for "no/such/Ostrel" that is "no", not the
    // direct parent "no/such".
    const std::string missing = (temp_.path() / "no").string();
    EXPECT_NE(host_.log.find("  ERROR : the installation folder " +
                             (temp_.path() / "no/such/Ostrel").string() +
                             " cannot be made: " + missing + " does not exist"),
              std::string::npos)
        << host_.log;
    // The refusal must not be reported as a failed copy, whose message would point the user to a
    // file in use.
    EXPECT_EQ(host_.log.find("probably in use"), std::string::npos);
    EXPECT_EQ(host_.finishCaption, "Finish");
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_FALSE(fs::exists(system_ / "ostrel.png"));
}

TEST_F(RunInstallationTest, EarlierInstallationIsReusedAndItsFilesReplaced) {
    WritePayload();
    const fs::path target = temp_.path() / "Ostrel";
    ASSERT_EQ(Install(target), InstallOutcome::Complete);
    WriteFile(target / "ostrel.ini", "kept=1");
    WriteFile(source_ / "Ostr0.dat", "newer program");
    // The new host does not allow replacing, so a complete second run shows that files of the
    // earlier installation are replaced without permission. It also has no shortcut folders, and
    // the run completes without them.
    host_ = RecordingHost{};

    ASSERT_EQ(Install(target), InstallOutcome::Complete);
    EXPECT_EQ(SplitCrLf(host_.log)[7], "  - ostrel.png : has been found and left unchanged");
    EXPECT_EQ(ReadFile(target / "Ostrel"), "newer program");
    // ostrel.ini is not part of the payload, so a reinstallation has to leave it as it is.
    EXPECT_EQ(ReadFile(target / "ostrel.ini"), "kept=1");
}

// Each case installs once, swaps some results for symbolic links to files or folders outside, and
// installs again. A linked file must be replaced by a real one and a linked folder must stop the
// run; in both cases the data outside has to stay as it was.
TEST_F(RunInstallationTest, ReinstallReplacesLinksInsteadOfWritingThroughThem) {
    WritePayload();
    WriteSkins({"blue.os0"});
    const fs::path target = temp_.path() / "Ostrel";
    const fs::path outside = temp_.path() / "outside";
    const auto replaceByLink = [](const fs::path& link, const fs::path& to) {
        // A link cannot be made where something already stands, and for the folder cases that is a
        // whole tree.
        fs::remove_all(link);
        fs::create_symlink(to, link);
    };
    struct Case {
        const char* what;
        std::vector<std::pair<fs::path, std::string>> links;  // link, outside name
        bool allowReplacing;                                  // as the question or --force answers
        InstallOutcome outcome;
    };
    const Case cases[] = {
        {"files of the installation",
         {{target / "Ostrel.pdf", "help"}, {home_ / "Desktop/Ostrel.desktop", "entry"}},
         false,
         InstallOutcome::Complete},
        // The list is no longer this product's: every file counts as another's.
        {"the list", {{target / "uninstall.dat", "list"}}, true, InstallOutcome::Complete},
        // Folders are never entered through a link: the run fails and writes nothing there.
        {"the skins folder", {{target / "skins", "skins"}}, false, InstallOutcome::CopyFailed},
        {"the menu group",
         {{home_ / ".local/share/applications/Ostrel", "group"}},
         false,
         InstallOutcome::CopyFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Links and half-finished results of the previous case would change the first installation
        // of this one, so target, home and outside all start again from nothing.
        fs::remove_all(target);
        fs::remove_all(home_);
        fs::remove_all(outside);
        fs::create_directories(home_ / "Desktop");
        fs::create_directories(outside / "skins");
        fs::create_directories(outside / "group");
        host_ = FreshHost();
        // This run writes the list that marks the files as this product's own. Without it the
        // second run would have to ask about them.
        ASSERT_EQ(Install(target), InstallOutcome::Complete);
        for (const char* name : {"help", "entry", "list"}) {
            WriteFile(outside / name, std::string("outside ") + name);
        }
        for (const auto& [link, to] : c.links) {
            replaceByLink(link, outside / to);
        }
        // Only the second run's log should appear when a check fails. The rest of the host, such
        // as the errors recorded so far, is kept.
        host_.log.clear();
        host_.replaceExisting = c.allowReplacing;

        EXPECT_EQ(Install(target), c.outcome) << host_.log;
        // The outside files are checked in every case, whichever links the case made, so writing
        // through a link shows up as changed content.
        for (const char* name : {"help", "entry", "list"}) {
            EXPECT_EQ(ReadFile(outside / name), std::string("outside ") + name);
        }
        EXPECT_TRUE(FolderNames(outside / "skins").empty());
        EXPECT_TRUE(FolderNames(outside / "group").empty());
        if (c.outcome == InstallOutcome::Complete) {
            for (const auto& [link, to] : c.links) {
                // is_symlink looks at the entry itself, so this fails if the link survived, even
                // when its target is a proper file.
                EXPECT_FALSE(fs::is_symlink(link)) << link;
            }
            EXPECT_EQ(ReadFile(target / "Ostrel.pdf"), "payload of Ostrel.pdf");
            // Eight characters are the product name and its line end: six for "Ostrel" and two for
            // CR LF.
            EXPECT_EQ(ReadFile(target / "uninstall.dat").substr(0, 8), "Ostrel\r\n");
            // No temporary file is left behind.
            EXPECT_EQ(FolderNames(target),
                      (std::vector<std::string>{"Ostrel", "Ostrel.manifest", "Ostrel.pdf",
                                                "Uninstall", "skins", "uninstall.dat"}));
        }
    }
}

// The count covers descriptions only, so two .bm0 files are installed while the log says 0. In the
// mixed case notes.txt has no skin ending and .hidden.os0 begins with a dot: neither is counted or
// installed.
TEST_F(RunInstallationTest, SkinsAreRenamedAndOnlyDescriptionsCounted) {
    struct Case {
        std::vector<std::string> files;
        std::string countLine;
        std::vector<std::string> installed;
    };
    const Case cases[] = {
        {{"blue.os0", "blue.bm0"}, "  - 1 skins found", {"blue.bmp", "blue.osk"}},
        {{"a.bm0", "b.bm0"}, "  - 0 skins found", {"a.bmp", "b.bmp"}},
        // Matching ignores letter case; only the last character is replaced.
        {{"Night.OS0", "Night.BM0", "notes.txt", ".hidden.os0"},
         "  - 1 skins found",
         {"Night.BMp", "Night.OSk"}},
        {{}, "  - 0 skins found", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.countLine);
        fs::remove_all(source_);
        fs::create_directories(source_);
        WritePayload();
        WriteSkins(c.files);
        const fs::path target = temp_.path() / "Ostrel";
        fs::remove_all(target);
        host_ = RecordingHost{};
        ASSERT_EQ(Install(target), InstallOutcome::Complete);
        const std::vector<std::string> lines = SplitCrLf(host_.log);
        // In a run with one component line the skins heading is at 13, after the shortcuts stage
        // at 11 and an empty line, and the count follows at 14.
        EXPECT_EQ(lines[13], "Copying skins...");
        EXPECT_EQ(lines[14], c.countLine);
        EXPECT_EQ(FolderNames(target / "skins"), c.installed);
    }
}

}  // namespace

namespace {

// Gives the created items of a list file as text, in their recorded order. A list that cannot be
// read gives no lines, so a comparison with expected items fails.
std::vector<std::string> RecordedLines(const fs::path& listFile) {
    const UninstallListParse parsed = ReadUninstallList(listFile);
    std::vector<std::string> lines;
    // value_or returns a new list by value. The loop binds to a member of that temporary, which
    // keeps the whole list alive until the loop ends.
    for (const CreatedItem& item : parsed.List.value_or(UninstallList{}).Created) {
        lines.push_back(FormatCreatedItem(item));
    }
    return lines;
}

// The record must hold what the run made and no more, since the removal deletes by it. The first
// run starts from a fresh home and the second finds its folders in place.
TEST_F(RunInstallationTest, RecordsWhatItMadeAndNothingThatWasThere) {
    WritePayload();
    WriteSkins({"blue.os0", "blue.bm0"});
    host_.choices = ShortcutChoices{true, true, true};
    const fs::path target = temp_.path() / "fresh";
    ASSERT_EQ(Install(target), InstallOutcome::Complete);
    // The order is that of creation: a folder stands before what it holds, and the skins come last
    // because they are copied last. The list file itself is not an item.
    EXPECT_EQ(RecordedLines(target / "uninstall.dat"),
              (std::vector<std::string>{
                  "folder install .", "folder install skins", "file install Ostrel",
                  "file install Ostrel.pdf", "file install Ostrel.manifest",
                  "file install Uninstall", "file desktop Ostrel.desktop", "folder group .",
                  "file group Ostrel.desktop", "file group HelpFile.desktop",
                  "file group Uninstall.desktop", "file startup Ostrel.desktop",
                  "file install skins/blue.osk", "file install skins/blue.bmp"}));
    // The autostart folder is made for a fresh account but is the desktop's own.
    EXPECT_TRUE(fs::is_directory(home_ / ".config/autostart"));

    // Folders that were there before are never recorded, nor what else they hold.
    const fs::path existing = temp_.path() / "existing";
    fs::create_directories(existing / "skins");
    fs::create_directories(home_ / ".local/share/applications/Ostrel");
    // A file of the user's own sits in the menu group, so recording the group folder or this file
    // would be wrong.
    WriteFile(home_ / ".local/share/applications/Ostrel/mine.desktop", "[Desktop Entry]\n");
    // The first run's entries are removed so that the second run makes them anew and records them,
    // while the group folder itself stays and counts as already there.
    fs::remove_all(home_ / "Desktop/Ostrel.desktop");
    fs::remove_all(home_ / ".config/autostart/Ostrel.desktop");
    fs::remove_all(home_ / ".local/share/applications/Ostrel/Ostrel.desktop");
    fs::remove_all(home_ / ".local/share/applications/Ostrel/HelpFile.desktop");
    fs::remove_all(home_ / ".local/share/applications/Ostrel/Uninstall.desktop");
    host_ = FreshHost(ShortcutChoices{true, true, true});
    ASSERT_EQ(Install(existing), InstallOutcome::Complete) << host_.log;
    // This is the first list without its three folder lines: 14 items become 11.
    EXPECT_EQ(RecordedLines(existing / "uninstall.dat"),
              (std::vector<std::string>{
                  "file install Ostrel", "file install Ostrel.pdf", "file install Ostrel.manifest",
                  "file install Uninstall", "file desktop Ostrel.desktop",
                  "file group Ostrel.desktop", "file group HelpFile.desktop",
                  "file group Uninstall.desktop", "file startup Ostrel.desktop",
                  "file install skins/blue.osk", "file install skins/blue.bmp"}));
}

// Three runs on the same target: the first may not replace the user's entries and makes nothing,
// the second may and records them, and the third finds them in its own list.
TEST_F(RunInstallationTest, EntriesOfTheUserAreReplacedOnlyWhenAllowed) {
    WritePayload();
    host_.choices = ShortcutChoices{true, true, true};
    const fs::path desktopEntry = home_ / "Desktop/Ostrel.desktop";
    const fs::path startupEntry = home_ / ".config/autostart/Ostrel.desktop";
    fs::create_directories(startupEntry.parent_path());
    WriteFile(desktopEntry, "the user's own entry");
    WriteFile(startupEntry, "the user's own start");
    const fs::path target = temp_.path() / "Ostrel";

    EXPECT_EQ(Install(target), InstallOutcome::ExistingFilesKept);
    // One question with both paths is expected, not one question per file, so the user decides
    // once for the whole run.
    EXPECT_EQ(
        host_.replaceQuestions,
        (std::vector<std::vector<std::string>>{{desktopEntry.string(), startupEntry.string()}}));
    const std::vector<std::string> lines = SplitCrLf(host_.log);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "", "", "Checking necessary files...",
                         "  - " + desktopEntry.string() + " : kept, it was not made by Ostrel",
                         "  - " + startupEntry.string() + " : kept, it was not made by Ostrel"}));
    EXPECT_EQ(host_.errors,
              std::vector<std::string>{"Install error|    Existing files were kept - see log    "});
    EXPECT_EQ(ReadFile(desktopEntry), "the user's own entry");
    EXPECT_EQ(ReadFile(startupEntry), "the user's own start");
    // The question comes before any change, so a refusal leaves neither an installation folder nor
    // an icon folder.
    EXPECT_FALSE(fs::exists(target));
    EXPECT_FALSE(fs::exists(system_));

    host_ = FreshHost(ShortcutChoices{true, true, true});
    host_.replaceExisting = true;
    EXPECT_EQ(Install(target), InstallOutcome::Complete);
    EXPECT_EQ(SplitCrLf(host_.log)[3],
              "  - " + desktopEntry.string() + " : replaced, it was not made by Ostrel");
    EXPECT_NE(ReadFile(desktopEntry).find("[Desktop Entry]"), std::string::npos);
    // An entry that took the place of the user's own is recorded like any other, which is what
    // lets the next run treat it as its own.
    const std::vector<std::string> recorded = RecordedLines(target / "uninstall.dat");
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), "file startup Ostrel.desktop"),
              recorded.end());

    // Its own entries it replaces on a later run without asking.
    host_ = FreshHost(ShortcutChoices{true, true, true});
    EXPECT_EQ(Install(target), InstallOutcome::Complete) << host_.log;
    EXPECT_TRUE(host_.replaceQuestions.empty());
}

TEST_F(RunInstallationTest, InstalledModesAreProgramOrDataLessTheUmask) {
    WritePayload();
    WriteSkins({"blue.os0", "blue.bm0"});
    for (const fs::directory_entry& entry : fs::directory_iterator(source_)) {
        // The sources get every permission bit, so a mode copied from them would show up as 0777
        // in the checks below.
        fs::permissions(entry.path(), fs::perms(0777));
    }
    struct Case {
        mode_t umask;
        unsigned program, data;
    };
    // The umask takes bits away from 0755 for programs and 0644 for data: 077 leaves 0700 and
    // 0600. With a umask of 0 the modes stay 0755 and 0644 and do not widen to 0777.
    for (const Case& c : {Case{022, 0755, 0644}, Case{077, 0700, 0600}, Case{0, 0755, 0644}}) {
        SCOPED_TRACE(c.umask);
        // to_string writes the mask in decimal, so 022 gives the folder "mask18" and 077 gives
        // "mask63".
        const fs::path target = temp_.path() / ("mask" + std::to_string(c.umask));
        // Entries and the icon from the previous case carry modes made under another umask, so
        // they are removed and have to be created again.
        fs::remove_all(home_ / "Desktop/Ostrel.desktop");
        fs::remove_all(home_ / ".local/share/applications/Ostrel");
        fs::remove_all(system_);
        host_ = FreshHost();
        const mode_t saved = ::umask(c.umask);
        // The umask belongs to the whole process. The outcome is only stored here and checked
        // after the mask is restored, because a failing ASSERT leaves the test at once.
        const InstallOutcome outcome = Install(target);
        ::umask(saved);
        ASSERT_EQ(outcome, InstallOutcome::Complete) << host_.log;
        const auto mode = [](const fs::path& path) {
            return static_cast<unsigned>(fs::symlink_status(path).permissions());
        };
        for (const char* name : {"Ostrel", "Uninstall"}) {
            EXPECT_EQ(mode(target / name), c.program) << name;
        }
        for (const char* name : {"Ostrel.pdf", "Ostrel.manifest", "uninstall.dat", "skins/blue.osk",
                                 "skins/blue.bmp"}) {
            EXPECT_EQ(mode(target / name), c.data) << name;
        }
        EXPECT_EQ(mode(system_ / "ostrel.png"), c.data);
        // The desktop entry gets the mode of a program, not of data.
        EXPECT_EQ(mode(home_ / "Desktop/Ostrel.desktop"), c.program);
    }
}

// The list holds one path per line and its reader refuses control characters, so a folder with a
// tab or line break in its name could not be recorded for removal. The run has to notice this
// before it makes anything.
TEST_F(RunInstallationTest, FolderThatTheListCannotHoldFailsBeforeAnythingIsMade) {
    WritePayload();
    struct Case {
        std::string programs, startup, desktop;
        std::string line;
    };
    const std::string home = home_.string();
    // The escapes are real control characters: "data\there" is "data", a tab and "here", and
    // "Desk\ntop" is split by a line break.
    const Case cases[] = {
        {home + "/data\there/applications", home + "/.config/autostart", home + "/Desktop",
         "  ERROR : the menu folder cannot be written into uninstall.dat"},
        {home + "/.local/share/applications", home + "/conf\nig/autostart", home + "/Desktop",
         "  ERROR : the autostart folder cannot be written into uninstall.dat"},
        {home + "/.local/share/applications", home + "/.config/autostart", home + "/Desk\ntop",
         "  ERROR : the desktop folder cannot be written into uninstall.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        host_ = RecordingHost{};
        // The case lists programs, startup and desktop, while SpecialFolders takes the desktop
        // first, so the order changes here.
        host_.folders = SpecialFolders{c.desktop, c.programs, c.startup};
        const fs::path target = temp_.path() / "Ostrel";
        EXPECT_EQ(Install(target), InstallOutcome::NotRecordable);
        EXPECT_EQ(SplitCrLf(host_.log).back(), c.line);
        EXPECT_EQ(host_.errors, std::vector<std::string>{
                                    "Install error|    The installation cannot be recorded - "
                                    "see log    "});
        EXPECT_FALSE(fs::exists(target));
        EXPECT_FALSE(fs::exists(system_));
    }
}

// Taking back a failed run must stop at what that run added. The program, the desktop entry and
// blue.osk come from the first run and have to survive the second one's failure.
TEST_F(RunInstallationTest, FailedReinstallKeepsTheEarlierInstallationAndItsList) {
    WritePayload();
    WriteSkins({"blue.os0"});
    const fs::path target = temp_.path() / "Ostrel";
    ASSERT_EQ(Install(target), InstallOutcome::Complete);
    // The exact bytes are kept, so that even a rewritten list with other items or another order
    // would be noticed.
    const std::string earlierList = ReadFile(target / "uninstall.dat");
    WriteSkins({"green.os0", "red.os0"});
    // red.osk cannot be written: a folder stands there (and may be replaced, so it is tried).
    fs::create_directory(target / "skins/red.osk");
    host_ = FreshHost();
    host_.replaceExisting = true;

    EXPECT_EQ(Install(target), InstallOutcome::CopyFailed);
    EXPECT_NE(host_.log.find("\r\n  - skins/red.osk : ERROR, "), std::string::npos) << host_.log;
    // This run's new skin is gone again; the earlier files and list are as they were.
    EXPECT_EQ(FolderNames(target / "skins"), (std::vector<std::string>{"blue.osk", "red.osk"}));
    EXPECT_EQ(ReadFile(target / "uninstall.dat"), earlierList);
    EXPECT_TRUE(fs::exists(target / "Ostrel"));
    EXPECT_TRUE(fs::exists(home_ / "Desktop/Ostrel.desktop"));
}

// A temporary file is named with a dot, the final name, another dot and six letters or digits. A
// later run removes those whose final name is one of its own and leaves similar names alone.
TEST_F(RunInstallationTest, RetryClearsTheTemporaryNamesAnInterruptedRunLeft) {
    WritePayload();
    WriteSkins({"blue.os0"});
    const fs::path target = temp_.path() / "Ostrel";
    fs::create_directories(target);
    // What a run killed before its first list was in place leaves: only the list's temporary.
    WriteFile(target / ".uninstall.dat.a1B2c3", "Ostrel\r\n");
    // A folder with nothing but such a temporary list still counts as free to install into, so a
    // user can simply try again after an interrupted run.
    EXPECT_FALSE(IsForeignNonEmptyFolder(target, "Ostrel"));
    fs::remove(target / ".uninstall.dat.a1B2c3");
    ASSERT_EQ(Install(target), InstallOutcome::Complete);
    // The leftovers are spread over the install folder, the skins, the desktop and the menu group,
    // since each of these places has to be cleared.
    const std::vector<fs::path> leftovers = {
        target / ".Ostrel.Xy12Zw", target / ".uninstall.dat.a1B2c3",
        target / "skins/.blue.osk.000000", home_ / "Desktop/.Ostrel.desktop.QQQQQQ",
        home_ / ".local/share/applications/Ostrel/.HelpFile.desktop.abcdef"};
    for (const fs::path& path : leftovers) {
        WriteFile(path, "half written");
    }
    // Names that are no temporary of this installation stay.
    const std::vector<fs::path> others = {target / ".Ostrel.tmp", target / ".Ostrel.Xy12Zw9",
                                          home_ / "Desktop/.notes.txt.abcdef"};
    for (const fs::path& path : others) {
        WriteFile(path, "someone's");
    }
    host_ = FreshHost();
    ASSERT_EQ(Install(target), InstallOutcome::Complete) << host_.log;
    for (const fs::path& path : leftovers) {
        EXPECT_FALSE(fs::exists(path)) << path;
    }
    for (const fs::path& path : others) {
        EXPECT_EQ(ReadFile(path), "someone's") << path;
    }
}

}  // namespace
