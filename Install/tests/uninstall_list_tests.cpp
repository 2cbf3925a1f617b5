#include <gtest/gtest.h>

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
    EXPECT_EQ(ReadFile(file), "Ostrel\r\n" + context.InstallPath +
                                  "\r\n/home/ann/Desk top\r\n"
                                  "/home/ann/.local/share/applications/Ostrel\r\n"
                                  "/home/ann/.config/autostart\r\n");
    const UninstallList list = ReadUninstallList(file);
    EXPECT_EQ(list.ProductName, "Ostrel");
    EXPECT_EQ(list.InstallFolder, context.InstallPath);
    EXPECT_EQ(list.DesktopFolder, "/home/ann/Desk top");
    EXPECT_EQ(list.ProgramGroupFolder, context.ProgramGroupFolder);
    EXPECT_EQ(list.StartupFolder, context.StartupFolder);
    EXPECT_EQ(FolderNames(context.InstallPath), std::vector<std::string>{"uninstall.dat"});
}

TEST(UninstallList, ShortLongAndForeignLineEndsRead) {
    TempFolder temp;
    const fs::path file = temp.path() / "uninstall.dat";
    struct Case {
        std::string bytes;
        UninstallList expected;
    };
    const Case cases[] = {
        {"Ostrel\r\n/opt/Ostrel\r\n", {"Ostrel", "/opt/Ostrel", "", "", ""}},
        {"Ostrel\n/opt/Ostrel\n/d\n/p\n/s\nextra\n", {"Ostrel", "/opt/Ostrel", "/d", "/p", "/s"}},
        {"Ostrel\r\n\r\n/d\r\n", {"Ostrel", "", "/d", "", ""}},
        {"Ostrel", {"Ostrel", "", "", "", ""}},
        {"", {"", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        WriteFile(file, c.bytes);
        const UninstallList list = ReadUninstallList(file);
        EXPECT_EQ(list.ProductName, c.expected.ProductName);
        EXPECT_EQ(list.InstallFolder, c.expected.InstallFolder);
        EXPECT_EQ(list.DesktopFolder, c.expected.DesktopFolder);
        EXPECT_EQ(list.ProgramGroupFolder, c.expected.ProgramGroupFolder);
        EXPECT_EQ(list.StartupFolder, c.expected.StartupFolder);
    }
}

TEST(UninstallList, UnwritableFolderIsSkippedSilently) {
    TempFolder temp;
    InstallContext context = MakeInstallContext("/m", (temp.path() / "absent").string(), "");
    WriteUninstallList(context);
    EXPECT_FALSE(fs::exists(temp.path() / "absent"));
}

}  // namespace
