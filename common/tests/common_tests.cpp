#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "common/key_value_file.h"
#include "common/leading_number.h"
#include "common/text_file.h"

namespace fs = std::filesystem;
using namespace ostrel;

TEST(LeadingNumber, ReadsTheLongestNumberAtTheStart) {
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
    EXPECT_EQ(ReadLeadingInt16("2.5"), 2);
    EXPECT_EQ(ReadLeadingInt16("3.5"), 4);
    EXPECT_EQ(ReadLeadingInt16("-2.5"), -2);
    EXPECT_EQ(ReadLeadingInt16("2.51"), 3);
    EXPECT_EQ(ReadLeadingInt16("99999"), 32767);
    EXPECT_EQ(ReadLeadingInt16("-99999"), -32768);
}

class TempFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("ostrel-common-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    void WriteRaw(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string ReadRaw(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    fs::path folder_;
};

TEST_F(TempFolder, ReadsCrLfLfAndCrLineEnds) {
    WriteRaw(folder_ / "mixed.txt", "a\r\nb\nc\rd\r\n\r\ne");
    const auto lines = ReadTextLines(folder_ / "mixed.txt");
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
    EXPECT_FALSE(ReadTextLines(folder_ / "missing.txt"));
    EXPECT_FALSE(ReadTextLines(folder_));
}

TEST_F(TempFolder, WritesCrLfAndReplacesTheOldFileWhole) {
    const fs::path path = folder_ / "out.ini";
    WriteRaw(path, "old content that is longer than the new one\r\n");
    ASSERT_TRUE(WriteTextLinesCrLf(path, {"A= 1", "B=x"}));
    EXPECT_EQ(ReadRaw(path), "A= 1\r\nB=x\r\n");
    EXPECT_FALSE(fs::exists(folder_ / "out.ini.tmp"));
    EXPECT_FALSE(WriteTextLinesCrLf(folder_ / "no-such-folder" / "f.ini", {"x"}));
}

TEST_F(TempFolder, SplitsKeyValueLinesAtTheFirstEquals) {
    WriteRaw(folder_ / "kv.ini", "Key= 1\r\n\r\nnoequals\r\n=empty key\r\nPath=a=b \r\n");
    const auto pairs = ReadKeyValueFile(folder_ / "kv.ini");
    ASSERT_TRUE(pairs);
    ASSERT_EQ(pairs->size(), 3u);
    EXPECT_EQ((*pairs)[0].key, "Key");
    EXPECT_EQ((*pairs)[0].value, " 1");
    EXPECT_EQ((*pairs)[1].key, "");
    EXPECT_EQ((*pairs)[2].key, "Path");
    EXPECT_EQ((*pairs)[2].value, "a=b ");
}
