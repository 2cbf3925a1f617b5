// The installer attacked as an intruder or a careless user would, and interrupted at every step,
// for real: run only by run_in_sandbox.sh, as an unprivileged user in a private mount namespace
// where nothing but the sandbox folder can be written. Races are driven by the installer's stop
// hook (OSTREL_INSTALL_TEST_STOP_AT=N stops it with SIGSTOP at its Nth rename or folder
// creation), never by luck. Every case checks that the files outside what the installation made
// are byte for byte (and mode for mode) as they were.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "attack_fixture.h"
#include "engine/uninstall_list.h"
#include "install_test_support.h"

namespace fs = std::filesystem;
using namespace ostrel;
using namespace ostrel::testing;

namespace {

class InstallAttackTest : public AttackTest {
  public:
    void SetUp() override {
        AttackTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        NewCase("install-cases");
        fs::create_directories(outside_ / "Pictures");
        WriteFile(outside_ / "Pictures/holiday.png", "a picture");
        WriteFile(outside_ / "script.sh", "echo not runnable");
        fs::permissions(outside_ / "script.sh", fs::perms(0644), fs::perm_options::replace);
    }

    // Runs the installer with the stop hook at 1, 2, ... and hands each stopped run to atStop,
    // which ends it (killed or continued); stops once a run goes through without stopping.
    void AtEveryStop(const std::vector<std::string>& arguments,
                     const std::function<void(long point, Child stopped)>& atStop) {
        for (long point = 1; point < 500; ++point) {
            const Child child = StartInstall(arguments, RunOptions{.stopAt = point});
            if (!child.stopped) {
                EXPECT_EQ(child.status, 0) << Output();
                return;
            }
            atStop(point, child);
        }
        ADD_FAILURE() << "the installer never ran through";
    }

    fs::path Group() const { return home_ / ".local/share/applications/Ostrel"; }
    fs::path Autostart() const { return home_ / ".config/autostart"; }
    fs::path Icon() const { return home_ / ".local/share/icons/hicolor/256x256/apps/ostrel.png"; }

    // The files a whole installation with every shortcut holds.
    std::vector<fs::path> InstalledFiles(const fs::path& folder) const {
        return {folder / "Ostrel",
                folder / "Ostrel.pdf",
                folder / "Ostrel.manifest",
                folder / "Uninstall",
                folder / "uninstall.dat",
                folder / "skins/blue.osk",
                folder / "skins/blue.bmp",
                home_ / "Desktop/Ostrel.desktop",
                Group() / "Ostrel.desktop",
                Group() / "HelpFile.desktop",
                Group() / "Uninstall.desktop",
                Autostart() / "Ostrel.desktop"};
    }

    // Every entry under the folders an installation writes whose name is a temporary one.
    std::vector<std::string> TemporaryNames(const fs::path& folder) const {
        std::vector<std::string> found;
        for (const fs::path& place :
             {folder.parent_path(), folder, folder / "skins", home_ / "Desktop", Group(),
              Autostart(), Icon().parent_path()}) {
            std::error_code error;
            for (fs::directory_iterator it(place, error), end; !error && it != end;
                 it.increment(error)) {
                const std::string name = it->path().filename().string();
                if (name.size() > 8 && name[0] == '.' && name[name.size() - 7] == '.') {
                    found.push_back(it->path().string());
                }
            }
        }
        return found;
    }

    static std::vector<std::string> Recorded(const fs::path& folder) {
        std::vector<std::string> lines;
        const UninstallListParse parsed = ReadUninstallList(folder / "uninstall.dat");
        for (const CreatedItem& item : parsed.List.value_or(UninstallList{}).Created) {
            lines.push_back(FormatCreatedItem(item));
        }
        return lines;
    }
};

TEST_F(InstallAttackTest, RecordsOnlyTheFoldersItCreated) {
    const fs::path local = home_ / ".local";
    ExpectUnchanged({}, [&] {
        // An account without ~/.local: the installation folder is made, and recorded.
        const ProgramRun first = Install({"--path", local.string(), "--startup"});
        ASSERT_EQ(first.status, 0) << Output();
        std::vector<std::string> recorded = Recorded(local);
        ASSERT_FALSE(recorded.empty());
        EXPECT_EQ(recorded.front(), "folder install .");
        EXPECT_EQ(std::count(recorded.begin(), recorded.end(), "folder install ."), 1);
        // The menu and autostart folders it made for the account are the desktop's own: only the
        // group and the autostart folder are recorded, as the folders of the list.
        EXPECT_NE(std::find(recorded.begin(), recorded.end(), "folder group ."), recorded.end());
        for (const fs::path& file : InstalledFiles(local)) {
            EXPECT_TRUE(fs::exists(file)) << file;
        }
    });

    // A ~/.local that holds other programs' files: nothing of them, nor the folder, is recorded.
    fs::remove_all(local);
    fs::remove_all(Autostart());
    fs::remove_all(home_ / "Desktop/Ostrel.desktop");
    fs::create_directories(local / "share/keyrings");
    WriteFile(local / "share/keyrings/login.keyring", "secrets");
    ExpectUnchanged({local / "share/keyrings"}, [&] {
        const ProgramRun refused = Install({"--path", local.string()});
        EXPECT_EQ(refused.status, 2) << Output();
        const ProgramRun forced = Install({"--path", local.string(), "--force"});
        ASSERT_EQ(forced.status, 0) << Output();
        const std::vector<std::string> recorded = Recorded(local);
        for (const std::string& line : recorded) {
            EXPECT_EQ(line.find("install ."), std::string::npos) << line;
            EXPECT_EQ(line.find("keyrings"), std::string::npos) << line;
            EXPECT_EQ(line.find("share"), std::string::npos) << line;
        }
        EXPECT_NE(std::find(recorded.begin(), recorded.end(), "file install Ostrel"),
                  recorded.end());
    });
}

TEST_F(InstallAttackTest, UsersOwnDesktopAndAutostartEntriesAreKept) {
    fs::create_directories(Autostart());
    WriteFile(home_ / "Desktop/Ostrel.desktop", "[Desktop Entry]\nName=the user's own\n");
    WriteFile(Autostart() / "Ostrel.desktop", "[Desktop Entry]\nName=the user's start\n");
    ExpectUnchanged({home_ / "Desktop/Ostrel.desktop", Autostart() / "Ostrel.desktop"}, [&] {
        const ProgramRun run = Install({"--startup"});
        EXPECT_EQ(run.status, 2) << Output();
        const std::string out = ReadFile(base_ / "stdout");
        EXPECT_NE(out.find((home_ / "Desktop/Ostrel.desktop").string() +
                           " : kept, it was not made by Ostrel"),
                  std::string::npos)
            << out;
        EXPECT_NE(ReadFile(base_ / "stderr").find("Existing files were kept"), std::string::npos);
        EXPECT_FALSE(fs::exists(Default()));
        EXPECT_FALSE(fs::exists(Group()));
    });
    const ProgramRun forced = Install({"--startup", "--force"});
    EXPECT_EQ(forced.status, 0) << Output();
    EXPECT_NE(ReadFile(Autostart() / "Ostrel.desktop").find(Default().string()), std::string::npos);
}

TEST_F(InstallAttackTest, AnInstallationThatIsNotWholeIsAFailureAndLeavesNothing) {
    // The removal program is the largest payload file; a skin larger than it meets a full disk.
    const auto limit = static_cast<rlim_t>(fs::file_size(payload_ / "uninst.dat") + 64 * 1024);
    fs::resize_file(payload_ / "blue.bm0", limit + 1024 * 1024);
    ExpectUnchanged({home_ / ".local", home_ / ".config", home_ / "Desktop"}, [&] {
        const ProgramRun full = Install({"--startup"}, RunOptions{.fileSizeLimit = limit});
        EXPECT_EQ(full.status, 2) << Output();
        EXPECT_NE(ReadFile(base_ / "stdout").find("  - skins/blue.bmp : ERROR, File too large"),
                  std::string::npos)
            << Output();
        EXPECT_NE(ReadFile(base_ / "stdout").find("Removing the files of this installation..."),
                  std::string::npos);
        EXPECT_NE(ReadFile(base_ / "stderr").find("Error while copying - see log"),
                  std::string::npos);
    });
    fs::resize_file(payload_ / "blue.bm0", 10);

    // Folders the list cannot hold: nothing is made at all.
    fs::create_directories(home_ / ".config");
    WriteFile(home_ / ".config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Desk\ttop\"\n");
    const std::vector<std::map<std::string, std::string>> cases = {
        {{"XDG_DATA_HOME", (home_ / "data\there").string()}},
        {{"XDG_CONFIG_HOME", (home_ / "conf\nig").string()}},
        {},  // the desktop folder of user-dirs.dirs
    };
    for (const auto& env : cases) {
        SCOPED_TRACE(env.empty() ? "desktop" : env.begin()->first);
        ExpectUnchanged({home_}, [&] {
            const ProgramRun run = Install({"--startup"}, RunOptions{.env = env});
            EXPECT_EQ(run.status, 2) << Output();
            EXPECT_NE(Output().find("cannot be written into uninstall.dat"), std::string::npos)
                << Output();
            EXPECT_NE(Output().find("The installation cannot be recorded - see log"),
                      std::string::npos);
        });
    }
    fs::remove(home_ / ".config/user-dirs.dirs");

    // An installation folder of about 4,000 characters is written whole, relative to its folder.
    fs::path deep = base_ / "deep";
    while (deep.string().size() < 3900) {
        deep /= std::string(200, 'd');
    }
    fs::create_directories(deep);
    const ProgramRun longPath = Install({"--path", (deep / "Ostrel").string(), "--startup"});
    ASSERT_EQ(longPath.status, 0) << Output();
    EXPECT_GT((deep / "Ostrel").string().size(), 3900u);
    for (const char* name : {"Ostrel", "uninstall.dat", "skins/blue.osk", "skins/blue.bmp"}) {
        struct stat info {};
        const int folder = ::open(deep.c_str(), O_RDONLY | O_DIRECTORY);
        EXPECT_EQ(::fstatat(folder, (std::string("Ostrel/") + name).c_str(), &info, 0), 0) << name;
        ::close(folder);
    }
    EXPECT_EQ(Recorded(deep / "Ostrel").size(), 14u);
}

TEST_F(InstallAttackTest, ARetryAfterAKillAtAnyStepFinishesTheInstallation) {
    long points = 0;
    AtEveryStop({"--startup"}, [&](long point, Child stopped) {
        SCOPED_TRACE("killed at stop " + std::to_string(point));
        ++points;
        Kill(stopped);
        // Whatever stands is this product's own: a list it can read, or no file yet.
        if (fs::exists(Default())) {
            std::error_code error;
            bool onlyListTemporary = true;
            for (const fs::directory_entry& entry : fs::directory_iterator(Default(), error)) {
                onlyListTemporary = onlyListTemporary && entry.path().filename().string().rfind(
                                                             ".uninstall.dat.", 0) == 0;
            }
            EXPECT_TRUE(onlyListTemporary || ReadUninstallList(Default() / "uninstall.dat").List)
                << "no list after the kill";
        }
        // A plain retry, without --force, finishes it and clears the temporary names.
        const ProgramRun retry = Install({"--startup"});
        ASSERT_EQ(retry.status, 0) << Output();
        EXPECT_EQ(TemporaryNames(Default()), std::vector<std::string>{});
        for (const fs::path& file : InstalledFiles(Default())) {
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << file;
        }
        const std::vector<std::string> recorded = Recorded(Default());
        EXPECT_EQ(recorded.size(), 14u);
        for (const char* line :
             {"folder install .", "file startup Ostrel.desktop", "file install skins/blue.bmp"}) {
            EXPECT_NE(std::find(recorded.begin(), recorded.end(), line), recorded.end()) << line;
        }
        // The removal finds everything it needs in a retry's list (tried now and then: it takes
        // a few seconds).
        if (point % 10 == 0) {
            const ProgramRun removal = Uninstall(Default());
            EXPECT_EQ(removal.status, 0) << Output();
            EXPECT_FALSE(fs::exists(Default()));
        }
        fs::remove_all(Default());
        fs::remove_all(Group());
        fs::remove_all(Autostart());
        fs::remove_all(home_ / "Desktop/Ostrel.desktop");
    });
    std::printf("a retry finished the installation after a kill at each of %ld stops\n", points);
    EXPECT_GT(points, 20);
}

TEST_F(InstallAttackTest, ModesAreSetBeforeTheRenameNeverThroughASwappedLink) {
    bool swapped = false;
    ExpectUnchanged({}, [&] {
        AtEveryStop({}, [&](long, Child stopped) {
            // Just after each program took its name: the intruder puts a link in its place.
            for (const char* name : {"Ostrel", "Uninstall"}) {
                const fs::path program = Default() / name;
                if (fs::is_regular_file(fs::symlink_status(program)) &&
                    !fs::exists(Default() / (std::string("swapped-") + name))) {
                    fs::rename(program, Default() / (std::string("swapped-") + name));
                    fs::create_symlink(outside_ / "script.sh", program);
                    swapped = true;
                }
            }
            Continue(stopped);
            fs::remove_all(Default());
            fs::remove_all(Group());
            fs::remove_all(home_ / "Desktop/Ostrel.desktop");
        });
    });
    EXPECT_TRUE(swapped) << "the installer never stopped after placing a program";
}

TEST_F(InstallAttackTest, SkinsAreWrittenIntoTheFolderOpenedNeverThroughASwappedLink) {
    int swaps = 0;
    ExpectUnchanged({}, [&] {
        AtEveryStop({}, [&](long, Child stopped) {
            // Once the skins folder stands, at every later step: the folder is swapped for a link
            // to the victim's pictures.
            const fs::path skins = Default() / "skins";
            if (fs::is_directory(fs::symlink_status(skins))) {
                fs::rename(skins, Default() / "skins-moved");
                fs::create_directory_symlink(outside_ / "Pictures", skins);
                ++swaps;
            }
            Continue(stopped);
            fs::remove_all(Default());
            fs::remove_all(Group());
            fs::remove_all(home_ / "Desktop/Ostrel.desktop");
        });
    });
    EXPECT_GT(swaps, 3);
}

TEST_F(InstallAttackTest, InstalledModesAreProgramOrDataLessTheUmask) {
    for (const fs::directory_entry& entry : fs::directory_iterator(payload_)) {
        fs::permissions(entry.path(), fs::perms(0777), fs::perm_options::replace);
    }
    struct Case {
        mode_t umask;
        unsigned program, data;
    };
    for (const Case& c : {Case{022, 0755, 0644}, Case{027, 0750, 0640}, Case{077, 0700, 0600}}) {
        SCOPED_TRACE(c.umask);
        fs::remove_all(home_ / ".local");
        fs::remove_all(home_ / "Desktop/Ostrel.desktop");
        const ProgramRun run = Install({}, RunOptions{.umask = c.umask});
        ASSERT_EQ(run.status, 0) << Output();
        const auto mode = [](const fs::path& path) {
            return static_cast<unsigned>(fs::symlink_status(path).permissions());
        };
        for (const fs::path& file :
             {Default() / "Ostrel", Default() / "Uninstall", home_ / "Desktop/Ostrel.desktop",
              Group() / "Ostrel.desktop"}) {
            EXPECT_EQ(mode(file), c.program) << file;
        }
        for (const fs::path& file :
             {Default() / "Ostrel.pdf", Default() / "Ostrel.manifest", Default() / "uninstall.dat",
              Default() / "skins/blue.osk", Default() / "skins/blue.bmp", Icon()}) {
            EXPECT_EQ(mode(file), c.data) << file;
        }
    }
}

}  // namespace
