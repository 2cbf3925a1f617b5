#pragma once

#include <filesystem>

namespace ostrel {

// The folders of a system-wide installation of the suite (`cmake --install`, the Debian
// packages), as the build was configured: /usr/bin, /usr/games, /usr/share and /etc for the
// packages.
struct SystemFolders {
    std::filesystem::path Programs;
    std::filesystem::path Games;
    std::filesystem::path Data;
    std::filesystem::path Config;
};
SystemFolders ConfiguredSystemFolders();

// True when programFolder is a program folder of that installation, the programs' or the games'
// (also through a link, as /bin is /usr/bin). Such a program never writes beside itself, not even
// when root runs it: the folder belongs to the package manager.
bool IsSystemProgramFolder(const std::filesystem::path& programFolder);

}  // namespace ostrel
