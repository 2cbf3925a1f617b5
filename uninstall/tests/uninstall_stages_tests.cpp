/*
 * Exercises how the uninstaller gets out of its own folder: it copies its program into a private
 * temporary folder, starts that copy and later removes it. The tests work on real files and check
 * modes, owners and exact refusal texts. Folder candidates come from environment variables, and
 * starting the copy is replaced by a callback, so no program is run as the copy. Checks that need
 * root or setfacl are left out where those are not available.
 */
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
    // The path given is that of a copy named uninst_tmp, yet both results are fixed names beside
    // it: only the parent folder counts.
    const UninstallState state = MakeUninstallState("/opt/Ostrel/uninst_tmp");
    EXPECT_EQ(state.OwnProgramPath, fs::path("/opt/Ostrel/Uninstall"));
    EXPECT_EQ(state.OwnListPath, fs::path("/opt/Ostrel/uninstall.dat"));
}

TEST(UninstallStages, TemporaryCopyLivesInAFreshPrivateFolderAndTidiesItself) {
    TempFolder temp;
    const fs::path program = temp.path() / "Uninstall";
    WriteFile(program, "program");

    std::string problem;
    const auto first = MakeTemporaryCopy(program, temp.path(), problem);
    const auto second = MakeTemporaryCopy(program, temp.path(), problem);
    // Both optionals are dereferenced below, so the test has to stop here if either copy failed.
    ASSERT_TRUE(first && second) << problem;
    EXPECT_NE(first->parent_path(), second->parent_path());
    EXPECT_EQ(first->filename(), "uninst_tmp");
    EXPECT_EQ(first->parent_path().parent_path(), temp.path());
    // rfind with position 0 can match only at the very start, which makes this a prefix test; the
    // rest of the name differs per copy.
    EXPECT_EQ(first->parent_path().filename().string().rfind("ostrel-uninstall-", 0), 0u);
    struct stat info {};
    ASSERT_EQ(::lstat(first->parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(ReadFile(*first), "program");

    RemoveTemporaryCopy(*first);
    EXPECT_FALSE(fs::exists(first->parent_path()));
    // Only a copy made by the first stage is ever removed.
    RemoveTemporaryCopy(program);
    // The program's parent is not a folder made by MakeTemporaryCopy, so the call above leaves it
    // alone; the second copy shows that removing the first touches no sibling.
    EXPECT_TRUE(fs::exists(program));
    EXPECT_TRUE(fs::exists(*second));
}

TEST(UninstallStages, OnlyFoldersNoOtherUserCanChangeHoldTheCopy) {
    TempFolder temp;
    const struct {
        const char* name;
        fs::perms mode;
        std::string refusal;  // empty: safe
    } cases[] = {
        {"private", fs::perms(0700), ""},
        {"shared-sticky", fs::perms(01777), ""},
        {"world-writable", fs::perms(0777), " is writable by others (everyone)"},
        // nogroup: other accounts have it as their group.
        {"group-writable", fs::perms(0770), " is writable by others (group 65534)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = temp.path() / c.name;
        fs::create_directory(folder);
        // The mode is set separately because create_directory is subject to the umask, which would
        // strip the write bits these cases depend on.
        fs::permissions(folder, c.mode, fs::perm_options::replace);
        // The owner argument -1 keeps the current owner, so the group is the only thing that
        // changes.
        if (std::string(c.name) == "group-writable" && ::chown(folder.c_str(), -1, 65534) != 0) {
            continue;  // only root may hand the folder to that group
        }
        const auto refusal = TemporaryBaseRefusal(folder);
        EXPECT_EQ(refusal.value_or(""), c.refusal.empty() ? "" : folder.string() + c.refusal);
        // Below an unsafe folder nothing is safe, and a link does not hide where it leads.
        fs::create_directory(folder / "inner", folder);
        // With 0700 the inner folder is acceptable by itself, so a refusal can only come from the
        // folder above it.
        fs::permissions(folder / "inner", fs::perms(0700), fs::perm_options::replace);
        fs::create_directory_symlink(folder / "inner",
                                     temp.path() / (std::string(c.name) + "-link"));
        // The message names the folder that is at fault, not the link or inner: for
        // world-writable-link it still starts with the path of world-writable.
        EXPECT_EQ(TemporaryBaseRefusal(temp.path() / (std::string(c.name) + "-link")).value_or(""),
                  c.refusal.empty() ? "" : folder.string() + c.refusal);
    }
    // An access control list that lets another user write counts as the mode bits do.
    const fs::path acl = temp.path() / "acl";
    fs::create_directory(acl);
    fs::permissions(acl, fs::perms(0755), fs::perm_options::replace);
    // A non-zero result means setfacl is missing or the file system takes no access control lists,
    // and the block is skipped.
    if (std::system(("setfacl -m u:4321:rwx '" + acl.string() + "' 2>/dev/null").c_str()) == 0) {
        EXPECT_EQ(TemporaryBaseRefusal(acl).value_or(""),
                  acl.string() + " is writable by others (access control list: user 4321)");
        // A mask without write takes it back.
        ASSERT_EQ(std::system(("setfacl -m m::rx '" + acl.string() + "'").c_str()), 0);
        // The entry for user 4321 still says rwx, but the mask r-x limits it to r-x, so the folder
        // is accepted again.
        EXPECT_EQ(TemporaryBaseRefusal(acl).value_or(""), "");
    }
    // Only root can give files to another user, here the arbitrary id 4321.
    if (::geteuid() == 0) {
        const fs::path foreign = temp.path() / "foreign";
        fs::create_directory(foreign);
        ASSERT_EQ(::chown(foreign.c_str(), 4321, 4321), 0);
        EXPECT_EQ(TemporaryBaseRefusal(foreign).value_or(""),
                  foreign.string() + " belongs to another user");
        // Another user's link to the user's own private folder is not followed.
        const fs::path link = temp.path() / "foreign-link";
        // The target was accepted in the loop above, so the owner of the link is the only ground
        // for refusal.
        fs::create_directory_symlink(temp.path() / "private", link);
        ASSERT_EQ(::lchown(link.c_str(), 4321, 4321), 0);
        EXPECT_EQ(TemporaryBaseRefusal(link).value_or(""),
                  link.string() + " is a link of another user");
    }
    EXPECT_TRUE(TemporaryBaseRefusal(temp.path() / "missing").has_value());
}

TEST(UninstallStages, ACopyThatCannotStartIsDeletedAndTheNextFolderTried) {
    TempFolder temp;
    const fs::path program = temp.path() / "Uninstall";
    WriteFile(program, "program");
    for (const char* name : {"run", "tmp", "open"}) {
        fs::create_directory(temp.path() / name);
        fs::permissions(temp.path() / name, fs::perms(0700), fs::perm_options::replace);
    }
    fs::permissions(temp.path() / "open", fs::perms(0777), fs::perm_options::replace);
    ::setenv("XDG_RUNTIME_DIR", (temp.path() / "open").c_str(), 1);
    ::setenv("TMPDIR", (temp.path() / "run").c_str(), 1);
    std::vector<fs::path> tried;
    // The callback stands in for starting the copy: it notes each path, fails the first start with
    // EACCES and lets the second end with status 7.
    const FirstStageStart first = StartTemporaryCopy(program, [&](const fs::path& copy) {
        tried.push_back(copy);
        ProgramEnd end;
        end.Start.Error = tried.size() == 1 ? EACCES : 0;  // as on a folder mounted noexec
        end.ExitStatus = 7;
        return end;
    });
    ::unsetenv("XDG_RUNTIME_DIR");
    ::unsetenv("TMPDIR");
    // The refused folder open never reaches the callback, so two calls remain: run from TMPDIR,
    // then the fallback /tmp.
    ASSERT_EQ(tried.size(), 2u);
    EXPECT_EQ(tried[0].parent_path().parent_path(), temp.path() / "run");
    EXPECT_EQ(tried[1].parent_path().parent_path(), "/tmp");
    EXPECT_EQ(first.Copy, tried[1]);
    EXPECT_EQ(first.ExitStatus, 7);
    // Problems keeps the order of the attempts: first the folder refused before any copy was made,
    // then the copy that would not start.
    EXPECT_EQ(first.Problems,
              (std::vector<std::string>{
                  (temp.path() / "open").string() + " (" + (temp.path() / "open").string() +
                      " is writable by others (everyone))",
                  tried[0].string() + " cannot be started (Permission denied)"}));
    // Empty folders prove that the failed copy went together with its private folder, and that
    // nothing was left in the refused one.
    EXPECT_TRUE(FolderNames(temp.path() / "run").empty());
    EXPECT_TRUE(FolderNames(temp.path() / "open").empty());
    // This copy lies in the real /tmp, outside the TempFolder, so the test removes it itself.
    fs::remove_all(tried[1].parent_path());
}

}  // namespace
