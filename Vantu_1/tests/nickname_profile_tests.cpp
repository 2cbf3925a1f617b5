#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/nickname.h"
#include "core/player_profile.h"

namespace fs = std::filesystem;
using namespace vantu;

TEST(NicknameTest, OnlyOneToFortyAllowedCharacters) {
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
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(ProfileTest, AFailedWriteReportsItAndKeepsTheOldFile) {
    EXPECT_FALSE(WritePlayerProfile(dir / "missing-folder" / kProfileFileName, "abc"));
    Write("Pseudo=keep\r\n");
    {
        // A file size limit of one byte makes the write fail half way, as a full disk would.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit tiny = old;
        tiny.rlim_cur = 1;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
        const bool written = WritePlayerProfile(path, "abc");
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(written);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    EXPECT_EQ(ReadPlayerProfile(path), "keep");
}
