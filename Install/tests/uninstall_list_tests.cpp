/*
 * Checks the uninstall list as text and as a file: what installing writes, what the parser accepts
 * and what it refuses. A list is five lines (product name, install folder, desktop, program group,
 * startup), followed by one line for each item created. The text cases call ParseUninstallList()
 * and FormatUninstallList(); the file cases call WriteUninstallList() and ReadUninstallList() in a
 * temporary folder. A parse gives either a list or the reason in Problem, and the tests look at
 * both.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/uninstall_list.h"
#include "install_test_support.h"

namespace fs = std::filesystem;
using namespace ostrel;
using namespace ostrel::testing;

namespace {

TEST(UninstallList, WritesFiveCrLfLinesThatReadBackUnchanged) {
    TempFolder temp;
    InstallContext context =
        MakeInstallContext("/medium", (temp.path() / "Program Files/Ostrel").string(), "");
    fs::create_directories(context.InstallPath);
    context.DesktopFolder = "/home/ann/Desk top";
    context.ProgramGroupFolder = "/home/ann/.local/share/applications/Ostrel";
    context.StartupFolder = "/home/ann/.config/autostart";

    WriteUninstallList(context);
    const fs::path file = fs::path(context.InstallPath) / "uninstall.dat";
    // The raw bytes are compared because the parser takes other line ends too, so reading the list
    // back would not notice a lost CR.
    EXPECT_EQ(ReadFile(file), "Ostrel\r\n" + context.InstallPath +
                                  "\r\n/home/ann/Desk top\r\n"
                                  "/home/ann/.local/share/applications/Ostrel\r\n"
                                  "/home/ann/.config/autostart\r\n");
    const UninstallListParse read = ReadUninstallList(file);
    ASSERT_TRUE(read.List) << read.Problem;
    EXPECT_EQ(*read.List, (UninstallList{"Ostrel",
                                         context.InstallPath,
                                         "/home/ann/Desk top",
                                         context.ProgramGroupFolder,
                                         context.StartupFolder,
                                         {}}));
    // The list is the sole entry, so writing leaves no helper file behind.
    EXPECT_EQ(FolderNames(context.InstallPath), std::vector<std::string>{"uninstall.dat"});
}

TEST(UninstallList, ShortLongAndForeignLineEndsRead) {
    // Lines missing at the end read as empty strings. In the third case a lone CR ends the name,
    // CR LF ends the path, the next CR LF is an empty desktop line, /p is the program group, and
    // the startup folder is missing and so empty.
    const struct {
        std::string bytes;
        UninstallList expected;
    } cases[] = {
        {"Ostrel\r\n/opt/Ostrel\r\n", {"Ostrel", "/opt/Ostrel", "", "", "", {}}},
        {"Ostrel\n/opt/Ostrel\n/d\n/p\n/s\n\n", {"Ostrel", "/opt/Ostrel", "/d", "/p", "/s", {}}},
        {"Ostrel\r/opt/Ostrel\r\n\r\n/p\r", {"Ostrel", "/opt/Ostrel", "", "/p", "", {}}},
        {"Ostrel\r\n\r\n/d\r\n", {"Ostrel", "", "/d", "", "", {}}},
        {"Ostrel", {"Ostrel", "", "", "", "", {}}},
        {"Ostrel\r\n/\r\n", {"Ostrel", "/", "", "", "", {}}},
        {"Ostrel\r\n/C:/Program Files/Ostrel\r\n",
         {"Ostrel", "/C:/Program Files/Ostrel", "", "", "", {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const UninstallListParse parse = ParseUninstallList(c.bytes);
        ASSERT_TRUE(parse.List) << parse.Problem;
        EXPECT_EQ(*parse.List, c.expected);
    }
}

TEST(UninstallList, CreatedItemsFollowTheFiveLinesAndReadBackUnchanged) {
    // The empty startup folder still takes its line: without that blank fifth line the first item
    // would stand where a folder is expected.
    UninstallList list{"Ostrel", "/opt/Ostrel", "/home/ann/Desktop", "/home/ann/apps/Ostrel", "",
                       {}};
    // Paths are relative to the named root, and "." is the root itself, allowed for a folder but
    // refused for a file by the test below.
    list.Created = {{true, CreatedRoot::Install, "."},
                    {true, CreatedRoot::Install, "skins"},
                    {false, CreatedRoot::Install, "skins/Lagoon 2.osk"},
                    {false, CreatedRoot::Desktop, "Ostrel.desktop"},
                    {true, CreatedRoot::ProgramGroup, "."},
                    {false, CreatedRoot::ProgramGroup, "Ostrel.desktop"}};
    const std::string text = FormatUninstallList(list);
    EXPECT_EQ(text,
              "Ostrel\r\n/opt/Ostrel\r\n/home/ann/Desktop\r\n/home/ann/apps/Ostrel\r\n\r\n"
              "folder install .\r\nfolder install skins\r\nfile install skins/Lagoon 2.osk\r\n"
              "file desktop Ostrel.desktop\r\nfolder group .\r\nfile group Ostrel.desktop\r\n");
    const UninstallListParse parse = ParseUninstallList(text);
    ASSERT_TRUE(parse.List) << parse.Problem;
    EXPECT_EQ(*parse.List, list);
}

TEST(UninstallList, ListsInstallNeverWritesAreRefusedWithTheirReason) {
    const std::string five = "Ostrel\r\n/opt/Ostrel\r\n/d\r\n/p\r\n/s\r\n";
    // A control character is reported before the form of the line: "extra\x01" is no item either.
    // The zero byte is joined as a one-character std::string because a literal would end there.
    // The last case names a desktop item while the desktop line is empty, so the item has no root.
    const struct {
        std::string bytes;
        std::string problem;
    } cases[] = {
        {"", "line 1 is not a plain name"},
        {"\r\n/opt/Ostrel\r\n", "line 1 is not a plain name"},
        {"../x\r\n/opt/Ostrel\r\n", "line 1 is not a plain name"},
        {"..\r\n/opt/Ostrel\r\n", "line 1 is not a plain name"},
        {"a/b\r\n/opt/Ostrel\r\n", "line 1 is not a plain name"},
        {"Ost\x7frel\r\n", "line 1 holds a control character"},
        {"Ostrel\r\n/opt/Ost" + std::string(1, '\0') + "rel\r\n",
         "line 2 holds a control character"},
        {"Ostrel\r\n/opt/\tOstrel\r\n", "line 2 holds a control character"},
        {"Ostrel\r\n/some/linkdir/\r\n", "line 2 is not a normal full path"},
        {"Ostrel\r\n/opt//Ostrel\r\n", "line 2 is not a normal full path"},
        {"Ostrel\r\n/opt/./Ostrel\r\n", "line 2 is not a normal full path"},
        {"Ostrel\r\n/opt/../etc\r\n", "line 2 is not a normal full path"},
        {"Ostrel\r\nopt/Ostrel\r\n", "line 2 is not a normal full path"},
        {"Ostrel\r\n/opt/Ostrel\r\n~/Desktop\r\n", "line 3 is not a normal full path"},
        {"Ostrel\r\n/opt/Ostrel\r\n/d\r\n/p/..\r\n", "line 4 is not a normal full path"},
        {"Ostrel\r\n/opt/Ostrel\r\n/d\r\n/p\r\n/s\x1b[2J\r\n", "line 5 holds a control character"},
        {five + std::string(kUninstallListMaxBytes + 1 - five.size(), 'x'),
         "it is larger than 64 KiB"},
        {five + "extra\x01\r\n", "line 6 holds a control character"},
        {five + "file install ostrel.ini\r\nextra\r\n", "line 7 is not an installed item"},
        {five + "file install ../etc/passwd\r\n", "line 6 is not an installed item"},
        {five + "file install /etc/passwd\r\n", "line 6 is not an installed item"},
        {five + "file install skins//a\r\n", "line 6 is not an installed item"},
        {five + "file install skins/\r\n", "line 6 is not an installed item"},
        {five + "file install .\r\n", "line 6 is not an installed item"},
        {five + "link install a\r\n", "line 6 is not an installed item"},
        {five + "file home a\r\n", "line 6 is not an installed item"},
        {five + "file install\r\n", "line 6 is not an installed item"},
        {"Ostrel\r\n/opt/Ostrel\r\n\r\n/p\r\n/s\r\nfile desktop Ostrel.desktop\r\n",
         "line 6 is not an installed item"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 80));
        const UninstallListParse parse = ParseUninstallList(c.bytes);
        EXPECT_FALSE(parse.List);
        EXPECT_EQ(parse.Problem, c.problem);
    }
    // Exactly at the bound, a text of the same length is still a list.
    const std::string item = "file install ";
    // The five lines are 33 bytes and the start of the item 13, so the x's fill the limit less 46:
    // the item is valid and only the length is tested.
    EXPECT_TRUE(
        ParseUninstallList(five + item +
                           std::string(kUninstallListMaxBytes - five.size() - item.size(), 'x'))
            .List);
}

TEST(UninstallList, ReaderTakesOnlyABoundedPlainFileAndNeverBlocks) {
    TempFolder temp;
    const fs::path huge = temp.path() / "huge.dat";
    WriteFile(huge, "Ostrel\r\n/opt/Ostrel\r\n/d\r\n/p\r\n/s\r\n");
    // 200 MB that take no room: a reader that took them whole would show in memory.
    fs::resize_file(huge, 200u * 1024 * 1024);
    EXPECT_EQ(ReadUninstallList(huge).Problem, "it is larger than 64 KiB");

    const fs::path fifo = temp.path() / "fifo.dat";
    // Nobody writes to the pipe, so a reader that opened it in the ordinary blocking way would
    // wait for ever and hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const fs::path& path : {fifo, temp.path(), temp.path() / "absent"}) {
        EXPECT_EQ(ReadUninstallList(path).Problem, "it cannot be read as a plain file");
    }
}

TEST(UninstallList, ValuesThatWouldNotReadBackAreNeverWritten) {
    TempFolder temp;
    for (const std::string folder : {"/inst/A\n/victim", "/inst/A\r", "/inst/A/"}) {
        SCOPED_TRACE(folder);
        InstallContext context = MakeInstallContext("/m", (temp.path() / "Ostrel").string(), "");
        // The folder exists, so finding it empty afterwards is due to the value and not to a
        // failed write.
        fs::create_directories(context.InstallPath);
        context.DesktopFolder = folder;
        WriteUninstallList(context);
        EXPECT_TRUE(FolderNames(context.InstallPath).empty());
    }
}

TEST(UninstallList, UnwritableFolderIsSkippedSilently) {
    TempFolder temp;
    InstallContext context = MakeInstallContext("/m", (temp.path() / "absent").string(), "");
    // The install folder was never made: the call must return without throwing, and must not
    // create it.
    WriteUninstallList(context);
    EXPECT_FALSE(fs::exists(temp.path() / "absent"));
}

}  // namespace
