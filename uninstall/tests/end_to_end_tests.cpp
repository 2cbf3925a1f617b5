// Install --silent and Uninstall --silent as a user runs them, in a home folder of their own.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "created_items_for_tests.h"
#include "install_test_support.h"

namespace fs = std::filesystem;
using namespace ostrel::testing;

namespace {

// The status stays apart from the texts: -1 means the program did not exit normally, for example
// because a signal ended it, and 127 can come from the child itself when it could not enter the
// folder or execute the program.
struct ProgramRun {
    int status = -1;
    std::string out, err;
};

class EndToEndTest : public ::testing::Test {
  protected:
    // The parent .local/opt is made here but target_ is not: the installer makes the last folder
    // itself and refuses a target whose parent is missing.
    void SetUp() override {
        home_ = temp_.path() / "home";
        fs::create_directories(home_ / "Desktop");
        fs::create_directories(home_ / ".local/opt");
        target_ = home_ / ".local/opt/Ostrel";
    }

    // Runs a program in a folder with this test's home as its environment.
    ProgramRun RunProgram(const fs::path& program, const std::vector<std::string>& arguments,
                          const fs::path& folder) {
        const fs::path out = temp_.path() / "stdout", err = temp_.path() / "stderr";
        // The program's path goes first because argv[0] is both the file that execv runs and the
        // name the program sees.
        std::vector<std::string> storage{program.string()};
        storage.insert(storage.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv = ArgumentPointers(storage);
        // These values are laid over the inherited environment. XDG_RUNTIME_DIR is the first base
        // the uninstaller tries for its temporary copy, so pointing it at temp_ lets
        // InstallAndRemove look for leftovers there. The offscreen platform lets Qt run without a
        // display.
        const std::map<std::string, std::string> environment = {
            {"HOME", home_.string()},
            {"XDG_DATA_HOME", (home_ / ".local/share").string()},
            {"XDG_CONFIG_HOME", (home_ / ".config").string()},
            {"XDG_RUNTIME_DIR", temp_.path().string()},
            {"QT_QPA_PLATFORM", "offscreen"},
        };
        const pid_t child = ::fork();
        if (child == 0) {
            for (const auto& [name, value] : environment) {
                ::setenv(name.c_str(), value.c_str(), 1);
            }
            // Files take the output so that the parent can wait first and read afterwards. With a
            // pipe, a child that filled the buffer would block while the parent sat in waitpid.
            // Both files are truncated on each run, so the texts are read into the result before
            // the next one.
            const int outFile = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int errFile = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(outFile, 1);
            ::dup2(errFile, 2);
            // If either call fails, _exit ends the child without running the test process's exit
            // handlers or destructors a second time.
            if (::chdir(folder.c_str()) == 0) {
                ::execv(argv[0], argv.data());
            }
            ::_exit(127);
        }
        ProgramRun run;
        int status = 0;
        ::waitpid(child, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = ReadFile(out);
        run.err = ReadFile(err);
        return run;
    }

    // Runs a program whose standard output is a pipe nobody reads any more.
    int RunWithClosedOutput(const fs::path& program, const std::vector<std::string>& arguments,
                            const fs::path& folder) {
        std::vector<std::string> storage{program.string()};
        storage.insert(storage.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv = ArgumentPointers(storage);
        // The read end is closed before the fork, so neither process holds it and a write by the
        // child gets SIGPIPE, or EPIPE where that signal is ignored. A child killed by the signal
        // comes back as -1, as does a pipe that could not be made, so an expected 0 means the
        // program outlived its reader.
        int ends[2];
        if (::pipe(ends) != 0) {
            return -1;
        }
        ::close(ends[0]);
        const pid_t child = ::fork();
        if (child == 0) {
            ::setenv("HOME", home_.c_str(), 1);
            ::setenv("XDG_DATA_HOME", (home_ / ".local/share").c_str(), 1);
            ::setenv("XDG_CONFIG_HOME", (home_ / ".config").c_str(), 1);
            ::setenv("XDG_RUNTIME_DIR", temp_.path().c_str(), 1);
            ::dup2(ends[1], 1);
            // Only the exit status of this run is returned, so the error texts are dropped.
            const int devNull = ::open("/dev/null", O_WRONLY);
            ::dup2(devNull, 2);
            if (::chdir(folder.c_str()) == 0) {
                ::execv(argv[0], argv.data());
            }
            ::_exit(127);
        }
        ::close(ends[1]);
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // A payload folder of stand-ins for the calculator's files, with the real programs.
    fs::path MakeStandInPayload() {
        const fs::path payload = temp_.path() / "medium";
        fs::create_directories(payload);
        for (const char* name : {"Ostr0.dat", "Ostr1.dat", "Ostrel.pdf", "ostrel.png", "blue.os0",
                                 "blue.bm0", "red.os0", "red.bm0"}) {
            WriteFile(payload / name, name);
        }
        fs::copy_file(OSTREL_INSTALL_PROGRAM, payload / "Install");
        // The payload carries the uninstaller under the name uninst.dat; after installation it is
        // run as Uninstall in the target folder.
        fs::copy_file(OSTREL_UNINSTALL_PROGRAM, payload / "uninst.dat");
        return payload;
    }

    // Installs from the payload folder, checks the log and every entry, removes everything.
    void InstallAndRemove(const fs::path& payload, int skinCount) {
        const ProgramRun install = RunProgram(
            payload / "Install", {"--silent", "--path", target_.string(), "--startup"}, payload);
        // A failed ASSERT leaves this helper at once, so the removal is not tried on a broken
        // installation. Both callers end with this call, so nothing else runs on after it.
        ASSERT_EQ(install.status, 0) << install.out << install.err;
        // The log opens with two empty lines, which puts the file check at index 2. The total of
        // 18 lines is the same for any skinCount, as the skins are reported as one number.
        const std::vector<std::string> lines = SplitCrLf(install.out);
        ASSERT_EQ(lines.size(), 18u) << install.out;
        EXPECT_EQ(lines[2], "Checking necessary files...  done");
        EXPECT_EQ(lines[7], "  - ostrel.png : registering");
        EXPECT_EQ(lines[14], "  - " + std::to_string(skinCount) + " skins found");
        EXPECT_EQ(lines[16], "INSTALLATION COMPLETE");

        const std::vector<fs::path> entries = {
            home_ / "Desktop/Ostrel.desktop",
            home_ / ".config/autostart/Ostrel.desktop",
            home_ / ".local/share/applications/Ostrel/Ostrel.desktop",
            home_ / ".local/share/applications/Ostrel/HelpFile.desktop",
            home_ / ".local/share/applications/Ostrel/Uninstall.desktop",
        };
        for (const fs::path& entry : entries) {
            ASSERT_TRUE(fs::exists(entry)) << entry;
            EXPECT_EQ(ValidateDesktopEntry(entry), "") << entry;
        }
        // The first entry is the desktop one; its command must be the full installed path in
        // quotes, so that a path with spaces would stay one argument.
        EXPECT_NE(ReadFile(entries[0]).find("Exec=\"" + (target_ / "Ostrel").string() + "\""),
                  std::string::npos);
        EXPECT_TRUE(fs::exists(home_ / ".local/share/icons/hicolor/256x256/apps/ostrel.png"));

        // This must come between installation and removal: a list without created items makes the
        // uninstaller remove nothing. A list that already records some is left as it is.
        RecordCreatedItemsIfMissing(target_ / "uninstall.dat");
        const ProgramRun removal = RunProgram(target_ / "Uninstall", {"--silent"}, home_);
        EXPECT_EQ(removal.status, 0) << removal.out << removal.err;
        const std::string group = (home_ / ".local/share/applications/Ostrel").string();
        // The part before the first rmdir is compared exactly: the files of the program group in
        // name order, HelpFile, Ostrel, Uninstall. The desktop and startup entries have no line
        // there, so their removal is checked on disk below. Without any rmdir line, find gives
        // npos and the whole log is compared.
        EXPECT_EQ(removal.out.substr(0, removal.out.find("*** rmdir")),
                  "----- Preparing to uninstall Ostrel -----\n \ndel : " + group +
                      "/HelpFile.desktop\ndel : " + group + "/Ostrel.desktop\ndel : " + group +
                      "/Uninstall.desktop\n");
        // The closing line must follow the rmdir of the installation folder directly, which makes
        // that folder the last one reported.
        EXPECT_NE(removal.out.find("\n*** rmdir : " + target_.string() +
                                   "\n \n----- Ostrel has been uninstalled. -----\n"),
                  std::string::npos)
            << removal.out;

        for (const fs::path& entry : entries) {
            EXPECT_FALSE(fs::exists(entry)) << entry;
        }
        EXPECT_FALSE(fs::exists(target_));
        EXPECT_FALSE(fs::exists(home_ / ".local/share/applications/Ostrel"));
        // The shared component stays registered for whoever else uses it; the temporary
        // copy tidied itself away.
        EXPECT_TRUE(fs::exists(home_ / ".local/share/icons/hicolor/256x256/apps/ostrel.png"));
        // A leftover copy would lie directly in temp_, the runtime folder given to the program.
        // The result npos means that the name does not begin with the prefix.
        for (const auto& entry : fs::directory_iterator(temp_.path())) {
            EXPECT_EQ(entry.path().filename().string().rfind("ostrel-uninstall-", 0),
                      std::string::npos)
                << entry.path();
        }
    }

    TempFolder temp_;
    fs::path home_, target_;
};

TEST_F(EndToEndTest, ShippedPayloadInstallsAndIsRemovedCompletely) {
    const fs::path dist = OSTREL_DIST_DIR;
    // One file stands for the whole payload here; a folder that has it but lacks another necessary
    // file goes on and fails in the installation.
    if (!fs::exists(dist / "Ostr0.dat")) {
        GTEST_SKIP() << "the calculator payload is missing in " << dist
                     << " (build the Ostrel and ostrel_runtime_files targets, then dist)";
    }
    const fs::path payload = temp_.path() / "dist";
    fs::copy(dist, payload, fs::copy_options::recursive);
    int skins = 0;
    for (const auto& entry : fs::directory_iterator(payload)) {
        // The comparison adds 1 for a skin file and 0 for any other, so the expected count follows
        // whatever skins the payload holds.
        skins += entry.path().extension() == ".os0";
    }
    InstallAndRemove(payload, skins);
}

TEST_F(EndToEndTest, StandInPayloadInstallsAndIsRemovedCompletely) {
    InstallAndRemove(MakeStandInPayload(), 2);
}

TEST_F(EndToEndTest, UnattendedInstallReportsFailuresByExitStatus) {
    // The steps share one payload and one home, so their order matters: the forced installation
    // needs the complete payload, and Ostrel.pdf is deleted only after it.
    const fs::path payload = MakeStandInPayload();
    // A foreign folder is refused unless forced.
    const fs::path foreign = temp_.path() / "Projects";
    fs::create_directories(foreign);
    WriteFile(foreign / "thesis.odt", "mine");
    ProgramRun run =
        RunProgram(payload / "Install", {"--silent", "--path", foreign.string()}, payload);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("already holds other files"), std::string::npos) << run.err;
    // The exact listing shows that the refusal left no file or folder of the installer behind.
    EXPECT_EQ(FolderNames(foreign), std::vector<std::string>{"thesis.odt"});
    run = RunProgram(
        payload / "Install",
        {"--silent", "--force", "--no-menu", "--no-desktop", "--path", foreign.string()}, payload);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(foreign / "uninstall.dat"));
    // No earlier step installed anything in this home, so a desktop entry could only come from the
    // forced run.
    EXPECT_FALSE(fs::exists(home_ / "Desktop/Ostrel.desktop"));

    // A folder whose parent is missing is refused, naming the missing folder.
    run = RunProgram(payload / "Install", {"--silent", "--path", (temp_.path() / "a/b").string()},
                     payload);
    // Status 1 marks a folder that cannot be made, against 2 for one that is occupied. For the
    // target a/b the message names a, the folder that is really missing.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "    The installation folder " + (temp_.path() / "a/b").string() +
                           " cannot be made: " + (temp_.path() / "a").string() +
                           " does not exist    \n");

    // Missing files.
    fs::remove(payload / "Ostrel.pdf");
    run = RunProgram(payload / "Install", {"--silent", "--path", target_.string()}, payload);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "\r\n\r\nChecking necessary files...\r\n  ERROR : Ostrel.pdf is missing\r\n");
    EXPECT_EQ(run.err, "    Some files are missing - see log    \n");
    // The target was not used before in this test, so its absence shows that the files are checked
    // before the folder is made.
    EXPECT_FALSE(fs::exists(target_));

    // An unknown argument.
    EXPECT_EQ(RunProgram(payload / "Install", {"--silent", "--bogus"}, payload).status, 64);
}

TEST_F(EndToEndTest, OutputReaderThatGoesAwayStopsNeitherInstallationNorRemoval) {
    const fs::path payload = MakeStandInPayload();
    EXPECT_EQ(
        RunWithClosedOutput(payload / "Install", {"--silent", "--path", target_.string()}, payload),
        0);
    EXPECT_TRUE(fs::exists(target_ / "uninstall.dat"));
    // Two skins with an .os0 and a .bm0 file each make 4.
    EXPECT_EQ(FolderNames(target_ / "skins").size(), 4u);

    RecordCreatedItemsIfMissing(target_ / "uninstall.dat");
    EXPECT_EQ(RunWithClosedOutput(target_ / "Uninstall", {"--silent"}, home_), 0);
    EXPECT_FALSE(fs::exists(target_));
    EXPECT_FALSE(fs::exists(home_ / ".local/share/applications/Ostrel"));
}

TEST_F(EndToEndTest, UnattendedRemovalFailsWithoutListOrOnARefusedFolder) {
    // The target holds only the uninstaller at first, so the first run finds no list beside it and
    // the log on standard output stays empty.
    fs::create_directories(target_);
    fs::copy_file(OSTREL_UNINSTALL_PROGRAM, target_ / "Uninstall");
    ProgramRun run = RunProgram(target_ / "Uninstall", {"--silent"}, home_);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "    Can't uninstall : uninstall.dat is missing.    \r\n"
              "    Please uninstall manually.    \n");
    EXPECT_EQ(run.out, "");

    // A list that names the home folder: refused, nothing of it deleted.
    WriteFile(home_ / "notes.txt", "mine");
    // The list has the product name on its first line and the folder on its second. It lies in
    // target_ but names the home folder above it, so notes.txt and the uninstaller would both be
    // lost if it were followed.
    WriteFile(target_ / "uninstall.dat", "Ostrel\r\n" + home_.string() + "\r\n");
    run = RunProgram(target_ / "Uninstall", {"--silent"}, home_);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(
        run.out.find("*** refused : " + home_.string() + " (the home folder or a folder above it)"),
        std::string::npos)
        << run.out;
    EXPECT_TRUE(fs::exists(home_ / "notes.txt"));
    EXPECT_TRUE(fs::exists(target_ / "Uninstall"));
}

}  // namespace
