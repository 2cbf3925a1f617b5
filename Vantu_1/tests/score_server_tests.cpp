/*
 * Checks the arithmetic and the text forms that lie between a finished game and the score server's
 * address. The check number comes from the nickname's length, the score and three settings, and
 * the address carries nickname, score and check number. The remaining tests write settings files
 * into a folder of their own and read them back, where a refused or absent value leaves the
 * built-in one in place.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "core/score_server.h"

namespace fs = std::filesystem;
using namespace vantu;

TEST(ScoreCheckNumberTest, FollowsTheServersFormula) {
    ScoreServerSettings small;
    small.modulus1 = 7;
    small.modulus2 = 5;
    small.offset = 100;
    EXPECT_EQ(ScoreCheckNumber("abc", 250, small), 103);    // 3 * (253 mod 7 = 1) mod 5 + 100
    EXPECT_EQ(ScoreCheckNumber("abc", 0, small), 109 - 5);  // 3 * 3 = 9 mod 5 = 4
    // The length 0 makes the product 0, so the offset is all that remains.
    EXPECT_EQ(ScoreCheckNumber("", 1234, small), 100);

    const ScoreServerSettings shipped;
    // 3 + 250 = 253 is below the first modulus, 65521, and 3 * 253 = 759 is below the second,
    // 32749, so only the offset of 1000 is added.
    EXPECT_EQ(ScoreCheckNumber("abc", 250, shipped), 1759);
    // 3 + 2147483647 does not fit in 32 bits on its own; the result still matches the formula.
    EXPECT_EQ(ScoreCheckNumber("abc", std::numeric_limits<std::int32_t>::max(), shipped), 1378);
}

TEST(ScoreAddressTest, ThreeValuesWithoutKeysInOrder) {
    const ScoreServerSettings shipped;
    EXPECT_EQ(BuildScoreAddress("abc", 250, shipped),
              "http://www.vantu.example/vantu1_top20.php?abc&250&1759");
    ScoreServerSettings other;
    other.host = "scores.test:8080";
    // The expected check number comes from ScoreCheckNumber itself, so this case is about the host
    // with its port and the score of 0.
    EXPECT_EQ(BuildScoreAddress("Zed-9", 0, other),
              "http://scores.test:8080/vantu1_top20.php?Zed-9&0&" +
                  std::to_string(ScoreCheckNumber("Zed-9", 0, other)));
}

TEST(ScoreHostTest, HostNamesFollowTheUsualRules) {
    const std::string label63(63, 'a');
    // 4 labels of 63 and 3 dots: 255 characters; one shorter label makes 253.
    const std::string name253 =
        label63 + "." + label63 + "." + label63 + "." + std::string(61, 'b');
    // The edges that still pass: a label of 63 characters, a name of 253, the highest port 65535
    // and a port with a leading zero.
    const std::string accepted[] = {
        "www.vantu.example", "localhost",          "x-y.example",  "a1.b2",
        "scores.test:8080",  "127.0.0.1",          "10.0.0.255:1", "host:65535",
        "UPPER.Example",     label63 + ".example", name253,        "xn.example",
        "a-b-c.example:080",
    };
    for (const std::string& host : accepted) {
        EXPECT_TRUE(IsValidScoreHost(host)) << host;
    }
    // Just past those edges: a label of 64, a name of 254, ports 0 and 65536. A name made of
    // numbers must be a full IPv4 address, with parts up to 255 and no leading zero, and two
    // hyphens in the third and fourth places are refused, as in "ab--cd".
    const std::string refused[] = {
        "",
        "w-",
        "-w",
        "a..b",
        "a.-b",
        "a-.b",
        ".a",
        "a.",
        label63 + "a.example",
        name253 + "b",
        "a_b.example",
        "a b",
        "ab--cd.example",
        "xn--zz.example",
        "1.2.3",
        "1.2.3.256",
        "1.2.3.04",
        "999",
        "host:",
        "host:0",
        "host:65536",
        "host:+80",
        "host:8080:1",
        "host:80a",
        "h\tost",
        "user@host",
        "host/path",
        "host?q",
        "[::1]",
    };
    for (const std::string& host : refused) {
        EXPECT_FALSE(IsValidScoreHost(host)) << host;
    }
}

// Gives each test an empty folder and the path of a settings file in it that does not exist until
// Write is called.
class ServerSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep runs at the same time out of each other's
        // folder.
        dir = fs::temp_directory_path() /
              ("vantu_server_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = dir / kScoreServerFileName;
    }
    void TearDown() override { fs::remove_all(dir); }
    // Binary mode keeps each "\r\n" as given. The stream is a temporary, so the file is closed
    // before the next statement reads it, and a second call replaces the first content.
    void Write(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    fs::path dir;
    fs::path path;
};

TEST_F(ServerSettingsTest, ReadsEveryKey) {
    Write(
        "ScoreHost=top.example.org\r\nCheckModulus1=101\r\nCheckModulus2= 13 \r\n"
        "CheckOffset=5000\r\n");
    const ScoreServerSettings s = ReadScoreServerSettings(path);
    EXPECT_EQ(s.host, "top.example.org");
    EXPECT_EQ(s.modulus1, 101);
    EXPECT_EQ(s.modulus2, 13);
    EXPECT_EQ(s.offset, 5000);
}

TEST_F(ServerSettingsTest, MissingFileOrBadValuesKeepTheBuiltInOnes) {
    const ScoreServerSettings shipped;
    const ScoreServerSettings absent = ReadScoreServerSettings(path);
    EXPECT_EQ(absent.host, shipped.host);
    EXPECT_EQ(absent.modulus1, shipped.modulus1);

    // None of these may change a field: hosts with a path, a user or a bad port, moduli of zero or
    // below, numbers with trailing letters or too large for 32 bits, and a key in the wrong case.
    const char* badFiles[] = {
        "ScoreHost=evil.test/other?x\r\n",
        "ScoreHost=user@evil.test\r\n",
        "ScoreHost=\r\n",
        "ScoreHost=-start.test\r\n",
        "ScoreHost=host:99999\r\n",
        "ScoreHost=host:+80\r\n",
        "ScoreHost=w-\r\n",
        "ScoreHost=a..b\r\n",
        "ScoreHost=a.-b\r\n",
        "CheckModulus1=0\r\nCheckModulus2=-5\r\nCheckOffset=abc\r\n",
        "CheckModulus1=12x\r\nCheckModulus2=99999999999\r\nCheckOffset=\r\n",
        "checkmodulus1=7\r\n",
    };
    for (const char* file : badFiles) {
        Write(file);
        const ScoreServerSettings s = ReadScoreServerSettings(path);
        EXPECT_EQ(s.host, shipped.host) << file;
        EXPECT_EQ(s.modulus1, shipped.modulus1) << file;
        EXPECT_EQ(s.modulus2, shipped.modulus2) << file;
        EXPECT_EQ(s.offset, shipped.offset) << file;
    }
}

TEST_F(ServerSettingsTest, ThePlayersFileComesFirstThenTheSystemsThenTheProgramsOwn) {
    EXPECT_EQ(ScoreServerFolders("/home/p/.config/Vantu_1", "/usr/lib/vantu"),
              (std::vector<fs::path>{"/home/p/.config/Vantu_1", "/etc/vantu1", "/usr/lib/vantu"}));
    // An empty player's folder is left out of the list rather than searched as a relative path.
    EXPECT_EQ(ScoreServerFolders("", "/opt/v"), (std::vector<fs::path>{"/etc/vantu1", "/opt/v"}));

    const fs::path user = dir / "user";
    const fs::path program = dir / "program";
    fs::create_directories(user);
    fs::create_directories(program);
    std::ofstream(program / kScoreServerFileName) << "ScoreHost=program.test\r\n";
    // The player's folder exists but holds no file yet, so the search goes on to the next folder.
    EXPECT_EQ(FindScoreServerSettings({user, program}).host, "program.test");
    std::ofstream(user / kScoreServerFileName) << "ScoreHost=127.0.0.1:8020\r\n";
    EXPECT_EQ(FindScoreServerSettings({user, program}).host, "127.0.0.1:8020");
    // A folder in the way of the file counts as no file.
    fs::remove(user / kScoreServerFileName);
    fs::create_directories(user / kScoreServerFileName);
    EXPECT_EQ(FindScoreServerSettings({user, program}).host, "program.test");
    EXPECT_EQ(FindScoreServerSettings({dir / "none"}).host, ScoreServerSettings{}.host);
}

TEST_F(ServerSettingsTest, TheShippedFileHoldsTheBuiltInValues) {
    // The exact bytes are compared, so the order of the keys, the line ends and the built-in
    // values are all fixed here.
    ASSERT_TRUE(WriteScoreServerSettings(path, ScoreServerSettings{}));
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(),
              "ScoreHost=www.vantu.example\r\nCheckModulus1=65521\r\nCheckModulus2=32749\r\n"
              "CheckOffset=1000\r\n");
}
