/*
 * Runs real programs, mostly a shell that exits, kills itself, sleeps or writes a file, and checks
 * what the caller is told. RunAndWait gives the outcome of the start together with the exit
 * status. StartDetachedQuietly gives the outcome alone, so its test learns what the program saw
 * from a report file.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "common/process_start.h"

namespace fs = std::filesystem;
using namespace ostrel;

namespace {

TEST(ProcessStart, WaitingGivesTheExitStatusOrWhyTheProgramDidNotStart) {
    const ProgramEnd three = RunAndWait("/bin/sh", {"-c", "exit 3"});
    EXPECT_TRUE(three.Start.Started());
    EXPECT_EQ(three.ExitStatus, 3);
    // The shell ends itself by signal 9, so the status expected is 128 + 9 = 137.
    EXPECT_EQ(RunAndWait("/bin/sh", {"-c", "kill -9 $$"}).ExitStatus, 128 + SIGKILL);
    const ProgramEnd missing = RunAndWait("/no/such/program", {});
    EXPECT_EQ(missing.Start.Error, ENOENT);
    // A file without the right to run it: the same error as on a folder mounted noexec.
    const fs::path file = fs::temp_directory_path() / ("ostrel-data-" + std::to_string(::getpid()));
    std::ofstream(file) << "data";
    // With no execute bit at all even root is refused, so the check holds whoever runs it.
    fs::permissions(file, fs::perms(0600), fs::perm_options::replace);
    EXPECT_EQ(RunAndWait(file, {}).Start.Error, EACCES);
    fs::remove(file);
}

TEST(ProcessStart, WaitingGoesOnAfterASignalIsHandled) {
    struct sigaction action {};
    action.sa_handler = [](int) {};  // no SA_RESTART: waitpid is interrupted
    struct sigaction old {};
    ::sigaction(SIGALRM, &action, &old);
    ::alarm(1);
    // The alarm rings one second into a two-second sleep, so the handler runs while the wait is
    // still on.
    const ProgramEnd end = RunAndWait("/bin/sh", {"-c", "sleep 2; exit 5"});
    ::sigaction(SIGALRM, &old, nullptr);
    EXPECT_TRUE(end.Start.Started());
    EXPECT_EQ(end.ExitStatus, 5);
}

TEST(ProcessStart, DetachedProgramRunsInASessionOfItsOwnWithoutStreams) {
    const fs::path folder =
        fs::temp_directory_path() / ("ostrel-start-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // Passed after the script, this path becomes the shell's $0.
    const fs::path report = folder / "report";
    // The program writes its session and where its output goes, then the file appears whole.
    const ProgramStart start = StartDetachedQuietly(
        "/bin/sh",
        {"-c",
         "echo \"$(cut -d' ' -f6 /proc/$$/stat) $(readlink /proc/$$/fd/1)\" > \"$0.part\" && "
         "mv \"$0.part\" \"$0\"",
         report.string()});
    EXPECT_TRUE(start.Started());
    // 200 rounds of 20 ms wait about four seconds; without a report the output stays empty and its
    // check fails.
    for (int i = 0; i < 200 && !fs::exists(report); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::ifstream in(report);
    long session = 0;
    std::string output;
    in >> session >> output;
    EXPECT_NE(session, static_cast<long>(::getsid(0)));
    EXPECT_EQ(output, "/dev/null");
    EXPECT_EQ(StartDetachedQuietly("/no/such/program", {}).Error, ENOENT);
    fs::remove_all(folder);
}

}  // namespace
