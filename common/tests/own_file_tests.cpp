/*
 * Tests how the programs' own text files are read, saved and cleaned up after. The cases cover
 * foreign content, kept file modes, links to files of the user and of others, failed saves and
 * stale temporary files. Most of them arrange files in a TestFolder, call one function and then
 * compare raw bytes, modes and link status on the disk, so that a wrong side effect shows as well
 * as a wrong result.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/own_text_file.h"
#include "common/replace_file.h"
#include "common/save_own_file.h"
#include "common/stale_temporaries.h"
#include "common/text_file.h"
#include "test_folder.h"

namespace fs = std::filesystem;
using namespace ostrel;

namespace {

class OwnFileTest : public ::testing::Test {
  protected:
    static void WriteRaw(const fs::path& path, const std::string& bytes) {
        TestFolder::WriteRaw(path, bytes);
    }
    static std::string ReadRaw(const fs::path& path) { return TestFolder::ReadRaw(path); }
    static mode_t ModeOf(const fs::path& path) {
        struct stat info {};
        // stat follows links, so for a link this would give the target's mode.
        EXPECT_EQ(::stat(path.c_str(), &info), 0);
        return info.st_mode & 07777;
    }
    // Must stay declared before folder_, which takes its path from here.
    TestFolder testFolder_{"ostrel-own-file"};
    const fs::path folder_ = testFolder_.Path();
};

TEST_F(OwnFileTest, ReadingSkipsAByteOrderMarkAndRefusesWhatIsNotTheProgramsText) {
    // The lengths are given because the text holds NUL bytes, at which a plain literal would end.
    const std::string utf16 = std::string("\xFF\xFE", 2) + std::string("P\0s\0=\0", 6);
    // A file of exactly kSmallTextFileBound bytes is still read, and one byte more makes it
    // foreign as a whole rather than cut short. A foreign file yields no lines, so State is what
    // tells it from an empty one.
    const struct {
        const char* what;
        std::string bytes;
        OwnFileState state;
        std::vector<std::string> lines;
    } cases[] = {
        {"plain", "Pseudo=Zoe\r\nX=1\r\n", OwnFileState::Read, {"Pseudo=Zoe", "X=1"}},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBFPseudo=Zoe\r\n", OwnFileState::Read, {"Pseudo=Zoe"}},
        {"mark only", "\xEF\xBB\xBF", OwnFileState::Read, {}},
        {"empty", "", OwnFileState::Read, {}},
        {"UTF-16 with its mark", utf16, OwnFileState::Foreign, {}},
        {"a NUL byte", std::string("A=1\0", 4), OwnFileState::Foreign, {}},
        {"past the bound", std::string(kSmallTextFileBound + 1, 'x'), OwnFileState::Foreign, {}},
        {"at the bound",
         std::string(kSmallTextFileBound, 'x'),
         OwnFileState::Read,
         {std::string(kSmallTextFileBound, 'x')}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteRaw(folder_ / "own.ini", c.bytes);
        const OwnTextFile read = ReadOwnTextFile(folder_ / "own.ini");
        EXPECT_EQ(read.State, c.state);
        EXPECT_EQ(read.Lines, c.lines);
    }
    EXPECT_EQ(ReadOwnTextFile(folder_ / "missing.ini").State, OwnFileState::Missing);
    fs::create_directory(folder_ / "folder.ini");
    EXPECT_EQ(ReadOwnTextFile(folder_ / "folder.ini").State, OwnFileState::NotAFile);
}

TEST_F(OwnFileTest, SavingKeepsTheModeAndWritesANewFileReadable) {
    const fs::path file = folder_ / "own.ini";
    ASSERT_TRUE(SaveOwnTextFile(file, {"A=1"}, false).Saved);
    // With no old file to copy from, the mode is kNewFileMode, which is 0644.
    EXPECT_EQ(ModeOf(file), 0644u);
    // 0600 differs from the default, so finding it after the next save shows that it came from the
    // old file.
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    ASSERT_TRUE(SaveOwnTextFile(file, {"A=2"}, false).Saved);
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_EQ(ReadRaw(file), "A=2\r\n");
    // The line break inside the line is refused with EINVAL before anything is moved or written,
    // so the file keeps "A=2".
    const SaveOutcome refused = SaveOwnTextFile(file, {"A=\n3"}, false);
    EXPECT_FALSE(refused.Saved);
    EXPECT_EQ(refused.Error, EINVAL);
    EXPECT_EQ(ReadRaw(file), "A=2\r\n");
}

TEST_F(OwnFileTest, AForeignFileIsKeptUnderAnotherName) {
    const fs::path file = folder_ / "own.ini";
    WriteRaw(file, std::string("\xFF\xFEx\0", 4));
    // Occupies the first name MoveAside tries, so the foreign file must end up under number 2 and
    // this one must stay untouched.
    WriteRaw(folder_ / "own.ini.unread", "older");
    const SaveOutcome outcome = SaveOwnTextFile(file, {"A=1"}, true);
    ASSERT_TRUE(outcome.Saved);
    EXPECT_EQ(outcome.KeptAs, folder_ / "own.ini.unread-2");
    EXPECT_EQ(ReadRaw(folder_ / "own.ini.unread-2"), std::string("\xFF\xFEx\0", 4));
    EXPECT_EQ(ReadRaw(folder_ / "own.ini.unread"), "older");
    EXPECT_EQ(ReadRaw(file), "A=1\r\n");
}

TEST_F(OwnFileTest, ALinkToTheUsersOwnFileIsWrittenThrough) {
    fs::create_directory(folder_ / "dotfiles");
    const fs::path target = folder_ / "dotfiles" / "own.ini";
    WriteRaw(target, "A=0\r\n");
    // A mode other than the default shows that the save takes it from the target and not from the
    // link or kNewFileMode.
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    const fs::path link = folder_ / "own.ini";
    fs::create_symlink(target, link);
    ASSERT_TRUE(SaveOwnTextFile(link, {"A=1"}, false).Saved);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadRaw(target), "A=1\r\n");
    EXPECT_EQ(ModeOf(target), 0600u);

    // A link to a folder's entry that is not a regular file, or dangling, is replaced.
    const fs::path dangling = folder_ / "dangling.ini";
    // The folder "nowhere" does not exist, so SavePlace::Find cannot open it, refuses the link and
    // keeps the link's own name as the place to save.
    fs::create_symlink(folder_ / "nowhere" / "x.ini", dangling);
    ASSERT_TRUE(SaveOwnTextFile(dangling, {"A=2"}, false).Saved);
    EXPECT_FALSE(fs::is_symlink(dangling));
    EXPECT_EQ(ReadRaw(dangling), "A=2\r\n");
}

TEST_F(OwnFileTest, ALinkToSomeoneElsesFileOrFolderIsReplacedNotFollowed) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a file to another user needs root";
    }
    // The number only has to differ from the effective user, which is 0 once the test gets this
    // far.
    constexpr uid_t kOther = 65534;
    // The two targets fail one owner check each: here the folder is the user's and the file is
    // not, while in "their-folder" the file is the user's and the folder is not.
    fs::create_directory(folder_ / "theirs");
    const fs::path theirFile = folder_ / "theirs" / "file.ini";
    WriteRaw(theirFile, "theirs");
    ASSERT_EQ(::chown(theirFile.c_str(), kOther, kOther), 0);
    fs::create_directory(folder_ / "their-folder");
    ASSERT_EQ(::chown((folder_ / "their-folder").c_str(), kOther, kOther), 0);
    const fs::path inTheirFolder = folder_ / "their-folder" / "mine.ini";
    WriteRaw(inTheirFolder, "mine");
    for (const fs::path& target : {theirFile, inTheirFolder}) {
        SCOPED_TRACE(target.string());
        const fs::path link = folder_ / "own.ini";
        // The first round leaves a regular file at this name, and a link cannot be made over an
        // existing entry.
        fs::remove(link);
        fs::create_symlink(target, link);
        const SaveOutcome outcome = SaveOwnTextFile(link, {"A=1"}, false);
        ASSERT_TRUE(outcome.Saved);
        EXPECT_TRUE(outcome.LinkRefused);
        EXPECT_FALSE(fs::is_symlink(link));
        EXPECT_EQ(ReadRaw(link), "A=1\r\n");
    }
    EXPECT_EQ(ReadRaw(theirFile), "theirs");
    EXPECT_EQ(ReadRaw(inTheirFolder), "mine");
}

TEST_F(OwnFileTest, SavingFailsWithTheReasonAndLeavesTheOldFile) {
    const fs::path file = folder_ / "own.ini";
    WriteRaw(file, "A=0\r\n");
    fs::create_directory(folder_ / "folder.ini");
    // A folder is no link, so the place is found as usual; it is the replacement that fails, and
    // the folder must survive it.
    EXPECT_FALSE(SaveOwnTextFile(folder_ / "folder.ini", {"A=1"}, false).Saved);
    EXPECT_TRUE(fs::is_directory(folder_ / "folder.ini"));
    const SaveOutcome missingFolder = SaveOwnTextFile(folder_ / "no" / "own.ini", {"A=1"}, false);
    EXPECT_FALSE(missingFolder.Saved);
    // The code is the errno of the failed open of the folder in SavePlace::Find, passed on
    // unchanged.
    EXPECT_EQ(missingFolder.Error, ENOENT);
    EXPECT_EQ(ReadRaw(file), "A=0\r\n");
    for (const auto& entry : fs::directory_iterator(folder_)) {
        EXPECT_EQ(entry.path().filename().string().find(".own.ini."), std::string::npos)
            << "a temporary file was left: " << entry.path();
    }
}

TEST_F(OwnFileTest, StaleTemporariesOfTheProgramAloneAreRemoved) {
    const auto touchOld = [](const fs::path& path) {
        // The two entries are the access and modification times. lutimes sets them on a link
        // itself, so staleLink becomes old without its target being touched.
        const timeval old[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(::lutimes(path.c_str(), old), 0);
    };
    // A matching name ends in six characters after "saving-"; shortName has five and must be
    // spared however old it is.
    const fs::path stale = folder_ / ".own.ini.saving-aB3xYz";
    const fs::path fresh = folder_ / ".own.ini.saving-Qw12er";
    const fs::path otherName = folder_ / ".other.ini.saving-aB3xYz";
    const fs::path shortName = folder_ / ".own.ini.saving-aB3xY";
    // The user's own files that merely look like a temporary of an older kind.
    const fs::path backup = folder_ / ".own.ini.backup";
    const fs::path dotted = folder_ / ".own.ini.saving.aB3xYz";
    // This name and the next one match the pattern and are made old, so only the check for a
    // regular file keeps them.
    const fs::path staleFolder = folder_ / ".own.ini.saving-F0lder";
    const fs::path staleLink = folder_ / ".own.ini.saving-L1nk00";
    for (const fs::path& path : {stale, fresh, otherName, shortName, backup, dotted}) {
        WriteRaw(path, "x");
    }
    fs::create_directory(staleFolder);
    fs::create_symlink(otherName, staleLink);
    for (const fs::path& path :
         {stale, otherName, shortName, backup, dotted, staleFolder, staleLink}) {
        touchOld(path);
    }
    // Only stale passes every test; fresh has a matching name but was written moments ago, well
    // within the 60 seconds.
    EXPECT_EQ(RemoveStaleTemporaries(folder_, "own.ini", std::chrono::seconds(60)), 1);
    EXPECT_FALSE(fs::exists(stale));
    for (const fs::path& path : {fresh, otherName, shortName, backup, dotted, staleFolder}) {
        EXPECT_TRUE(fs::exists(path)) << path;
    }
    EXPECT_TRUE(fs::is_symlink(staleLink));
    // An age of 0 puts the limit at the present, so fresh now qualifies. The count is 1 because
    // stale is already gone.
    EXPECT_EQ(RemoveStaleTemporaries(folder_, "own.ini", std::chrono::seconds(0)), 1);
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_EQ(RemoveStaleTemporaries(folder_ / "missing", "own.ini", std::chrono::seconds(0)), 0);
}

// The installer's clean-up of an interrupted run knows the temporaries of ReplaceFileWith by
// the name ".<name>." and six letters; saves of the programs' own files use names of their own.
TEST_F(OwnFileTest, ReplacementsKeepTheirTemporaryNamesApart) {
    std::string used;
    ASSERT_TRUE(ReplaceFileWith(folder_ / "uninstall.dat", fs::perms(0644), [&](int fd) {
        // The writer is handed only a descriptor, so the temporary's name is read from the link
        // that /proc keeps for it, while the file still has that name.
        used = fs::read_symlink("/proc/self/fd/" + std::to_string(fd)).filename().string();
        return true;
    }));
    // ".uninstall.dat." has 15 characters, so the whole name must have 21.
    EXPECT_EQ(used.size(), std::string(".uninstall.dat.").size() + 6) << used;
    EXPECT_EQ(used.rfind(".uninstall.dat.", 0), 0u) << used;
    // RemoveStaleTemporaries relies on the same function, so it passes over the temporaries of
    // ReplaceFileWith.
    EXPECT_FALSE(IsTemporaryNameFor(used, "uninstall.dat")) << used;
    EXPECT_TRUE(IsTemporaryNameFor(".own.ini.saving-aB3xYz", "own.ini"));
}

}  // namespace
