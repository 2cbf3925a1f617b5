#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "install_test_support.h"
#include "removal/uninstall_stages.h"

namespace fs = std::filesystem;
using namespace ostrel;
using namespace ostrel::testing;

namespace {

TEST(UninstallStages, PathsComeFromTheProgramFolderWhateverItsName) {
    const UninstallState state = MakeUninstallState("/opt/Ostrel/uninst_tmp");
    EXPECT_EQ(state.OwnProgramPath, fs::path("/opt/Ostrel/Uninstall"));
    EXPECT_EQ(state.OwnListPath, fs::path("/opt/Ostrel/uninstall.dat"));
}

TEST(UninstallStages, TemporaryCopyLivesInAFreshPrivateFolderAndTidiesItself) {
    TempFolder temp;
    ::setenv("XDG_RUNTIME_DIR", temp.path().c_str(), 1);
    const fs::path program = temp.path() / "Uninstall";
    WriteFile(program, "program");

    const auto first = MakeTemporaryCopy(program);
    const auto second = MakeTemporaryCopy(program);
    ::unsetenv("XDG_RUNTIME_DIR");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->parent_path(), second->parent_path());
    EXPECT_EQ(first->filename(), "uninst_tmp");
    EXPECT_EQ(first->parent_path().parent_path(), temp.path());
    EXPECT_EQ(first->parent_path().filename().string().rfind("ostrel-uninstall-", 0), 0u);
    struct stat info {};
    ASSERT_EQ(::lstat(first->parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(ReadFile(*first), "program");

    RemoveTemporaryCopy(*first);
    EXPECT_FALSE(fs::exists(first->parent_path()));
    // Only a copy made by the first stage is ever removed.
    RemoveTemporaryCopy(program);
    EXPECT_TRUE(fs::exists(program));
    EXPECT_TRUE(fs::exists(*second));
}

TEST(UninstallStages, WaitingReturnsTheExitStatus) {
    EXPECT_EQ(RunAndWait("/bin/sh", {"-c", "exit 3"}), 3);
    EXPECT_EQ(RunAndWait("/no/such/program", {}), 127);
}

}  // namespace
