/*
 * Checks which nicknames are accepted, how the profile file is read and written, and how
 * ProfileStore chooses between the program's folder and the player's. Tests of files work on real
 * ones in a temporary folder that the fixture makes and deletes around each test; the store tests
 * add a second folder inside it. Some tests change the state of the whole process or the folder's
 * permissions, and must put it back so that the cleanup and later tests still work.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/nickname.h"
#include "core/player_profile.h"
#include "core/profile_store.h"

namespace fs = std::filesystem;
using namespace vantu;

TEST(NicknameTest, OnlyOneToFortyAllowedCharacters) {
    // The last case states its length of 3, since a string built from the bare literal would stop
    // at the NUL and be the valid nickname "a".
    const struct {
        std::string nickname;
        bool valid;
    } cases[] = {
        {"abc", true},
        {"Zed_42-x", true},
        {std::string(40, 'a'), true},
        {std::string(41, 'a'), false},
        {"", false},
        {"ab c", false},
        {"h\xC3\xA9lo", false},  // an accented letter
        {"abc!", false},
        {"a.b", false},
        {"tab\t", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidNickname(c.nickname), c.valid) << '"' << c.nickname << '"';
        EXPECT_EQ(ValidateNickname(c.nickname), c.valid ? c.nickname : "") << c.nickname;
    }
}

class ProfileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep tests run side by side out of each other's
        // folder; a leftover folder of the same name is emptied first.
        dir = fs::temp_directory_path() /
              ("vantu_profile_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = dir / kProfileFileName;
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    std::string Bytes() {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path dir;
    fs::path path;
};

TEST_F(ProfileTest, TheLastPseudoLineWinsAndOtherLinesAreIgnored) {
    const struct {
        std::string file;
        std::string nickname;
    } cases[] = {
        {"Pseudo=abc\r\n", "abc"},
        {"Pseudo=abc\r\nPseudo=xyz\r\n", "xyz"},
        {"pseudo=abc\r\n", ""},
        {"PSEUDO=abc\nPseudo =def\n", ""},
        {"\r\nSound=1\r\nno equals sign\r\nPseudo=joe\r\n\r\n", "joe"},
        {"Pseudo=joe\rOther=1\r", "joe"},  // lone CR line ends
        {"Pseudo=a=b", "a=b"},             // split at the first "=", no final line end
        {"Pseudo=abc\r\nPseudo=\r\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        Write(c.file);
        EXPECT_EQ(ReadPlayerProfile(path), c.nickname) << c.file;
    }
}

TEST_F(ProfileTest, AMissingOrUnreadableProfileGivesNoNickname) {
    EXPECT_EQ(ReadPlayerProfile(path), "");
    fs::create_directory(path);  // a folder where the file should be
    EXPECT_EQ(ReadPlayerProfile(path), "");
}

TEST_F(ProfileTest, WritingReplacesTheFileWithOneLine) {
    Write("Pseudo=old\r\nOther=1\r\n");
    ASSERT_TRUE(WritePlayerProfile(path, "Zoe_9"));
    EXPECT_EQ(Bytes(), "Pseudo=Zoe_9\r\n");
    EXPECT_EQ(ReadPlayerProfile(path), "Zoe_9");
    // A count of 1 means that the save left no temporary file beside the profile.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(ProfileTest, AFailedWriteReportsItAndKeepsTheOldFile) {
    EXPECT_FALSE(WritePlayerProfile(dir / "missing-folder" / kProfileFileName, "abc"));
    Write("Pseudo=keep\r\n");
    {
        // A file size limit of one byte makes the write fail half way, as a full disk would.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        // By default SIGXFSZ would kill the test program at the limit; with the signal ignored,
        // the write returns an error instead. Lowering just the soft limit lets an ordinary user
        // raise it again.
        rlimit old{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit tiny = old;
        tiny.rlim_cur = 1;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
        // The result is kept and checked after the limit is restored, because the limit holds for
        // the whole process and could also cut test output sent to a file.
        const bool written = WritePlayerProfile(path, "abc");
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(written);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    EXPECT_EQ(ReadPlayerProfile(path), "keep");
}

// The profile as the game keeps it: beside the program, else in the player's own folder.
class ProfileStoreTest : public ProfileTest {
  protected:
    // The fixture does not create this folder, so a store that saves here in a test that has not
    // made it must create it itself.
    fs::path userFolder() const { return dir / "user"; }
    static std::string BytesOf(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Sets the access and modification times far in the past, so that age comparisons do not
    // depend on how fast the test runs. A failed ASSERT here leaves this function but not the
    // calling test.
    static void Age(const fs::path& file) {
        const timeval old[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(::lutimes(file.c_str(), old), 0);
    }
};

TEST_F(ProfileStoreTest, AByteOrderMarkDoesNotHideTheNickname) {
    Write("\xEF\xBB\xBFPseudo=Zoe_9\r\n");
    ProfileStore store(dir, userFolder());
    EXPECT_EQ(store.Read(), "Zoe_9");
}

TEST_F(ProfileStoreTest, AProfileInAnotherEncodingIsKeptNotOverwritten) {
    // "Pseudo"-like text in UTF-16 with its byte order mark: 2 bytes for the mark and 2 for each
    // of 4 characters make the 10, stated because the text holds NULs.
    const std::string utf16("\xFF\xFEP\0s\0=\0Z\0", 10);
    Write(utf16);
    ProfileStore store(dir, userFolder());
    EXPECT_EQ(store.Read(), "");
    ASSERT_TRUE(store.Save("Zoe_9"));
    EXPECT_EQ(Bytes(), "Pseudo=Zoe_9\r\n");
    EXPECT_EQ(BytesOf(dir / "tovabasics.ini.unread"), utf16);
    EXPECT_EQ(store.TakeNotice(),
              "Ton ancien profil était illisible : il est gardé sous le nom "
              "tovabasics.ini.unread.");
    // A notice is handed out once; the second call finds none.
    EXPECT_EQ(store.TakeNotice(), "");
}

TEST_F(ProfileStoreTest, WhereTheProgramFolderCannotHoldItThePlayersFolderDoes) {
    fs::create_directory(path);  // a folder named as the profile
    {
        ProfileStore store(dir, userFolder());
        EXPECT_EQ(store.Read(), "");
        ASSERT_TRUE(store.Save("Zoe_9"));
        EXPECT_EQ(store.SavePath(), userFolder() / kProfileFileName);
        EXPECT_EQ(store.TakeNotice(), "");  // chosen from the start, as the calculator does
    }
    ProfileStore next(dir, userFolder());
    EXPECT_EQ(next.Read(), "Zoe_9");
    EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(ProfileStoreTest, AFailedSaveFallsBackToThePlayersFolderAndSaysSo) {
    ProfileStore store(dir, userFolder());
    EXPECT_EQ(store.Read(), "");
    // The program folder goes away after start: saving beside the program fails.
    const fs::path gone = dir / "gone";
    // The folder exists while the store is built and is gone by the time of Save, so the failure
    // comes at the save itself.
    fs::create_directory(gone);
    ProfileStore fromGone(gone, userFolder());
    fs::remove(gone);
    ASSERT_TRUE(fromGone.Save("Zoe_9"));
    EXPECT_EQ(fromGone.SavePath(), userFolder() / kProfileFileName);
    EXPECT_EQ(fromGone.TakeNotice(), "Ton pseudo est enregistré dans " + userFolder().string() +
                                         ", le dossier du jeu ne permettant pas de l'y garder.");
    // Saved nowhere: said on the score page, the game goes on.
    ProfileStore nowhere(dir / "no-program", dir / "profile-file-in-the-way" / "x");
    // A plain file in the middle of the path keeps the player's folder from being created, and the
    // program folder does not exist either.
    std::ofstream(dir / "profile-file-in-the-way") << "a file where a folder should be";
    EXPECT_FALSE(nowhere.Save("Zoe_9"));
    EXPECT_EQ(nowhere.TakeNotice(),
              "Ton pseudo n'a pas pu être enregistré : il sera oublié quand tu quitteras le jeu.");
}

TEST_F(ProfileStoreTest, TheNewerOfTheTwoProfilesIsRead) {
    Write("Pseudo=Old\r\n");
    Age(path);
    fs::create_directories(userFolder());
    std::ofstream(userFolder() / kProfileFileName, std::ios::binary) << "Pseudo=New\r\n";
    EXPECT_EQ(ProfileStore(dir, userFolder()).Read(), "New");
    Write("Pseudo=Newest\r\n");
    EXPECT_EQ(ProfileStore(dir, userFolder()).Read(), "Newest");
}

TEST_F(ProfileStoreTest, TemporariesLeftByAKilledSaveGoAtTheNextStart) {
    Write("Pseudo=Zoe_9\r\n");
    const fs::path stale = dir / ".tovabasics.ini.saving-k1LLed";
    const fs::path recent = dir / ".tovabasics.ini.saving-w0rkin";
    const fs::path other = dir / ".ostrel.ini.saving-k1LLed";
    const fs::path players = dir / ".tovabasics.ini.backup";  // the player's own copy
    // Each file differs in one respect: stale has the temporary name and is old, recent has that
    // name but is new, other belongs to another file's saves, and players has another ending. The
    // first alone may go.
    for (const fs::path& file : {stale, recent, other, players}) {
        std::ofstream(file) << "Pseudo=";
    }
    Age(stale);
    Age(other);
    Age(players);
    EXPECT_EQ(ProfileStore(dir, userFolder()).Read(), "Zoe_9");
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(recent));  // another game may be saving right now
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(fs::exists(players));
}

// As an unprivileged user, for whom a read-only folder is one.
TEST_F(ProfileStoreTest, AReadOnlyProgramFolderRemembersTheNicknameInThePlayersFolder) {
    constexpr uid_t kNobody = 65534;
    // Root may write to a read-only folder, so under root the check runs in a child that gives up
    // its rights, while the parent keeps them for the cleanup. Otherwise child is 0 and this
    // process runs the check itself.
    const bool root = ::geteuid() == 0;
    fs::create_directories(userFolder());
    if (root) {
        ASSERT_EQ(::chown(userFolder().c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
    const pid_t child = root ? ::fork() : 0;
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, since a process that has given up root's user id may no longer
        // change it.
        if (root && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            ::_exit(2);
        }
        ProfileStore store(dir, userFolder());
        bool ok = store.Read().empty() && store.Save("Zoe_9") &&
                  store.SavePath() == userFolder() / kProfileFileName;
        ok = ok && ProfileStore(dir, userFolder()).Read() == "Zoe_9";
        // The forked child leaves by _exit, so that it neither deletes the shared folder in
        // TearDown nor goes on to the remaining tests; its exit code carries the result to the
        // parent.
        if (root) {
            ::_exit(ok ? 0 : 1);
        }
        EXPECT_TRUE(ok);
    } else {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child ended by a signal, or one that could not give up its rights (code 2), fails the
        // test too.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ::chmod(dir.c_str(), 0755);
    EXPECT_FALSE(fs::exists(path));
}
