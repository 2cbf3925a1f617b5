/*
 * Tests number parsing, line splitting, bounded file reading, key and value pairs, and the CR LF
 * writer. The functions that work on plain text are checked against tables of cases. The file
 * tests share a fixture that builds a TestFolder for each test and reads and writes raw bytes, so
 * that the expected content does not depend on the functions under test.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/key_value_file.h"
#include "common/leading_number.h"
#include "common/text_file.h"
#include "test_folder.h"

namespace fs = std::filesystem;
using namespace ostrel;

TEST(LeadingNumber, ReadsTheLongestNumberAtTheStart) {
    // The longest valid start wins: "5e+" has no exponent digits and reads as 5, and "12.34.56"
    // stops at the second point. Text without a number gives 0, and so does "1e999", which is too
    // large for a double.
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {" 100", 100},   {"-8", -8},  {"2.5", 2.5},        {"  7 apples", 7}, {"1e3", 1000},
        {"1E-2x", 0.01}, {"5e", 5},   {"5e+", 5},          {".5", 0.5},       {"-.25", -0.25},
        {"3.", 3},       {"+4", 4},   {"abc", 0},          {"", 0},           {"-", 0},
        {".", 0},        {"True", 0}, {"12.34.56", 12.34}, {"1e999", 0},      {"\t9", 9},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ReadLeadingNumber(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(LeadingNumber, RoundsHalvesToEvenAndClampsTo16Bits) {
    // An exact half goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4; 2.51 is past the
    // half and gives 3. Values outside the 16-bit range stop at its ends instead of wrapping.
    EXPECT_EQ(ReadLeadingInt16("2.5"), 2);
    EXPECT_EQ(ReadLeadingInt16("3.5"), 4);
    EXPECT_EQ(ReadLeadingInt16("-2.5"), -2);
    EXPECT_EQ(ReadLeadingInt16("2.51"), 3);
    EXPECT_EQ(ReadLeadingInt16("99999"), 32767);
    EXPECT_EQ(ReadLeadingInt16("-99999"), -32768);
}

class TempFolder : public ::testing::Test {
  protected:
    static void WriteRaw(const fs::path& path, const std::string& bytes) {
        TestFolder::WriteRaw(path, bytes);
    }
    static std::string ReadRaw(const fs::path& path) { return TestFolder::ReadRaw(path); }

    // Must stay declared before folder_, which is initialised from it.
    TestFolder testFolder_{"ostrel-common"};
    const fs::path folder_ = testFolder_.Path();
};

TEST(TextLines, SplitAtCrLfLfAndLoneCr) {
    // A line end closes a line and does not open another: "x\r" is one line, and "\r\n" alone is
    // one empty line. In "\r\r\n" the first CR stands alone and the other pairs with the LF, which
    // makes two.
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb\nc\rd\r\n\r\ne", {"a", "b", "c", "d", "", "e"}},
        {"", {}},
        {"\r\n", {""}},
        {"\n\r", {"", ""}},  // LF then a lone CR: two line ends
        {"x", {"x"}},
        {"x\r", {"x"}},
        {"\r\r\n", {"", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitTextLines(c.text), c.lines) << '"' << c.text << '"';
    }
}

TEST_F(TempFolder, ReadsRegularFilesUpToTheirBound) {
    WriteRaw(folder_ / "mixed.txt", "a\r\nb\nc\rd\r\n\r\ne");
    const auto lines = ReadTextLines(folder_ / "mixed.txt", kSmallTextFileBound);
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
    // The byte reader leaves line ends as they are: the seven bytes are a, CR, LF, b, LF, c, CR.
    EXPECT_EQ(ReadFileBytes(folder_ / "mixed.txt", 7), "a\r\nb\nc\r");

    // Past the bound the file reads as if cut there, also in the middle of a line.
    WriteRaw(folder_ / "long.ini", "Key=1\r\n" + std::string(100'000, 'x') + "\r\nLate=2\r\n");
    const auto cut = ReadTextLines(folder_ / "long.ini", 64);
    ASSERT_TRUE(cut);
    // "Key=1" and its CR LF take 7 of the 64 bytes, which leaves 57 for the long line; "Late=2" is
    // never reached.
    EXPECT_EQ(*cut, (std::vector<std::string>{"Key=1", std::string(57, 'x')}));
    EXPECT_EQ(ReadFileBytes(folder_ / "long.ini", kSmallTextFileBound)->size(),
              kSmallTextFileBound);

    fs::create_symlink(folder_ / "mixed.txt", folder_ / "link.txt");
    // A link to a regular file is read like the file.
    EXPECT_TRUE(ReadTextLines(folder_ / "link.txt", kSmallTextFileBound));
    WriteRaw(folder_ / "empty.txt", "");
    // An empty file gives an empty list, which differs from the missing value of an unreadable
    // one.
    EXPECT_EQ(ReadTextLines(folder_ / "empty.txt", kSmallTextFileBound),
              std::vector<std::string>{});
}

TEST_F(TempFolder, AnythingButARegularFileIsNoFileAndNeverBlocks) {
    // A pipe without a writer would block a plain open for ever; this test would then hang.
    const fs::path pipe = folder_ / "pipe.ini";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_directories(folder_ / "folder.ini");
    // /dev/zero has no end and /dev/null is empty at once, so neither size nor content can stand
    // in for a check of the file type.
    for (const fs::path& path : {pipe, folder_ / "folder.ini", fs::path("/dev/zero"),
                                 fs::path("/dev/null"), folder_ / "missing.ini"}) {
        EXPECT_FALSE(ReadFileBytes(path, kSmallTextFileBound)) << path;
        EXPECT_FALSE(ReadTextLines(path, kSmallTextFileBound)) << path;
        EXPECT_FALSE(ReadKeyValueFile(path, kSmallTextFileBound)) << path;
    }
    // The type that counts is that of the link's target, so a link to the pipe is refused like the
    // pipe.
    fs::create_symlink(pipe, folder_ / "to-pipe.ini");
    EXPECT_FALSE(ReadFileBytes(folder_ / "to-pipe.ini", kSmallTextFileBound));
}

TEST_F(TempFolder, WritesCrLfAndReplacesTheOldFileWhole) {
    const fs::path path = folder_ / "out.ini";
    WriteRaw(path, "old content that is longer than the new one\r\n");
    ASSERT_TRUE(WriteTextLinesCrLf(path, {"A= 1", "B=x"}));
    EXPECT_EQ(ReadRaw(path), "A= 1\r\nB=x\r\n");
    // The one entry is out.ini itself: no temporary file stays behind after a successful write.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
    EXPECT_FALSE(WriteTextLinesCrLf(folder_ / "no-such-folder" / "f.ini", {"x"}));
}

TEST_F(TempFolder, WritingReplacesLinksInsteadOfWritingThroughThem) {
    // Links planted at the target and at the names a careless writer would use for its
    // temporary file: the outside file behind each must survive byte for byte.
    const fs::path outside = folder_ / "outside.txt";
    WriteRaw(outside, "precious\n");
    const fs::path path = folder_ / "out.ini";
    fs::create_symlink(outside, path);
    fs::create_symlink(outside, folder_ / "out.ini.tmp");
    fs::create_symlink(outside, folder_ / ".out.ini.tmp");

    ASSERT_TRUE(WriteTextLinesCrLf(path, {"A= 1"}));
    EXPECT_EQ(ReadRaw(outside), "precious\n");
    // The link itself gave way to a regular file, which is why the outside file kept its bytes.
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(ReadRaw(path), "A= 1\r\n");
    // Nothing but the planted names and the two files is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 4);
}

TEST_F(TempFolder, ALineWithAControlCharacterWritesNothing) {
    const fs::path path = folder_ / "out.ini";
    WriteRaw(path, "Kept=1\r\n");
    // The first value would smuggle a second setting, "Decimals=3", into the file. The length 5 is
    // given for the NUL value because the literal would otherwise end at "nul".
    for (const std::string& value : std::vector<std::string>{
             "a\r\nDecimals=3", "a\nb", "a\rb", "tab\there", std::string("nul\0x", 5), "del\x7f"}) {
        EXPECT_TRUE(HasControlCharacter(value));
        // The valid first line must not reach the file either, so the check has to cover all lines
        // before the old file is replaced.
        EXPECT_FALSE(WriteTextLinesCrLf(path, {"A= 1", "SkinFile=" + value}));
        EXPECT_EQ(ReadRaw(path), "Kept=1\r\n");
    }
    // Bytes of UTF-8 letters are no control characters.
    EXPECT_FALSE(HasControlCharacter("/home/zoë/skins/été.osk"));
    EXPECT_TRUE(WriteTextLinesCrLf(path, {"SkinFile=/home/zoë/été.osk"}));
}

TEST_F(TempFolder, SplitsKeyValueLinesAtTheFirstEquals) {
    // Five lines give three pairs: the empty line and "noequals" have no equals sign and are
    // dropped, while "=empty key" stays with an empty key. Spaces around a value are kept, and
    // "Path=a=b " splits at its first sign only.
    WriteRaw(folder_ / "kv.ini", "Key= 1\r\n\r\nnoequals\r\n=empty key\r\nPath=a=b \r\n");
    const auto pairs = ReadKeyValueFile(folder_ / "kv.ini", kSmallTextFileBound);
    ASSERT_TRUE(pairs);
    ASSERT_EQ(pairs->size(), 3u);
    EXPECT_EQ((*pairs)[0].key, "Key");
    EXPECT_EQ((*pairs)[0].value, " 1");
    EXPECT_EQ((*pairs)[1].key, "");
    EXPECT_EQ((*pairs)[2].key, "Path");
    EXPECT_EQ((*pairs)[2].value, "a=b ");
}
