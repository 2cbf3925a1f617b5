#pragma once

#include <filesystem>
#include <string>

#include "engine/install_context.h"

namespace ostrel {

// The five lines that tell the removal program what the installation made.
struct UninstallList {
    std::string ProductName;
    std::string InstallFolder;
    std::string DesktopFolder;
    std::string ProgramGroupFolder;
    std::string StartupFolder;
};

// Creates or replaces InstallPath/uninstall.dat; a file that cannot be written is skipped.
void WriteUninstallList(const InstallContext& context);

// The five values in file order; lines the file lacks read as empty, lines past the fifth are
// ignored. The caller checks beforehand that the file exists.
UninstallList ReadUninstallList(const std::filesystem::path& listFile);

}  // namespace ostrel
