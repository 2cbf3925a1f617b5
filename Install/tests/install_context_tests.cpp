/*
 * Checks how NormalizeInstallPath turns typed text into the folder to install to. The first test
 * sets HOME to a known value, so that "~" has a predictable result, and the second makes real
 * folders and a symbolic link under the temporary folder. The paths need not exist in either.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/install_context.h"

namespace fs = std::filesystem;
using namespace ostrel;

namespace {

TEST(NormalizeInstallPath, TypedFoldersBecomeFullPathsWithoutTrailingSlash) {
    const std::string previousHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    ::setenv("HOME", "/home/ada", 1);
    const std::string here = fs::current_path().string();
    const struct {
        std::string typed, expected;
    } cases[] = {
        {"/opt/Ostrel/", "/opt/Ostrel"},
        {"/opt//tools/../Ostrel", "/opt/Ostrel"},
        {"Apps/Ostrel", here + "/Apps/Ostrel"},
        {"~", "/home/ada"},
        {"~/Apps/Ostrel", "/home/ada/Apps/Ostrel"},
        {"~ada/Ostrel", here + "/~ada/Ostrel"},  // another account's home is not guessed
        {"/data/~/Ostrel", "/data/~/Ostrel"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NormalizeInstallPath(c.typed), c.expected) << c.typed;
    }
    ::setenv("HOME", previousHome.c_str(), 1);
}

TEST(NormalizeInstallPath, LinkedFolderBecomesItsRealPath) {
    const fs::path base =
        fs::temp_directory_path() / ("ostrel-normalize-" + std::to_string(::getpid()));
    fs::create_directories(base / "real");
    fs::create_directory_symlink(base / "real", base / "link");
    // The temporary folder may itself be reached through a link, so the expected path is resolved
    // as well.
    const std::string real = fs::canonical(base / "real").string();
    EXPECT_EQ(NormalizeInstallPath((base / "link").string()), real);
    // No Ostrel exists below the link: the link is resolved and the rest is kept, without its
    // trailing slash.
    EXPECT_EQ(NormalizeInstallPath((base / "link/Ostrel/").string()), real + "/Ostrel");
    fs::remove_all(base);
}

}  // namespace
