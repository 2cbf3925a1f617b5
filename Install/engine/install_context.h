#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace ostrel {

// The files Install takes from its source folder. Rows are used from 1, as the table is written;
// rows 1 to ComponentCount are shared components whose InstalledNames entry is the "forced" flag.
struct PayloadTable {
    static constexpr int kRows = 20;
    std::array<std::string, kRows + 1> SourceNames;
    std::array<std::string, kRows + 1> InstalledNames;
    std::int16_t FileCount = 0;
    std::int16_t ComponentCount = 0;
};

// The state the wizard pages share, filled once at start.
struct InstallContext {
    std::string ProductName;
    std::string ProgramFileName;
    std::string ProgramShortcutName;
    std::string HelpFileName;
    std::string HelpShortcutName;
    std::string UninstallShortcutName;
    std::string UninstallFileName;
    std::string InstallPath;  // without trailing "/"
    std::string SourceFolder;
    // Where shared components go: the per-user icon theme folder that stands for the
    // Windows system folder.
    std::string SystemFolder;
    std::string DesktopFolder;
    std::string ProgramGroupFolder;
    std::string StartupFolder;
    PayloadTable Payload;
};

inline constexpr const char* kProductName = "Ostrel";
inline constexpr const char* kUninstallListName = "uninstall.dat";
inline constexpr const char* kForcedFlag = "forced";

// Names, payload table and the given folders; the shortcut folders stay empty.
InstallContext MakeInstallContext(std::string sourceFolder, std::string installPath,
                                  std::string systemFolder);

// The folder of the running program file: the payload lies beside Install, never in the current
// folder, which may be anyone's.
std::string RunningProgramFolder();

// "$HOME/.local/opt/Ostrel", or "/opt/Ostrel" for the superuser.
std::string DefaultInstallPath();

// True for the default installation folder. The folder that holds it stands for "Program Files",
// which is always there; it is created when the default folder is chosen on an account without it.
bool IsDefaultInstallPath(const std::string& installPath);

// $XDG_DATA_HOME/icons/hicolor/256x256/apps, $XDG_DATA_HOME defaulting to $HOME/.local/share.
std::string DefaultSystemFolder();

// The folder the user named, made absolute against the current folder (a leading "~" standing
// for the home folder), with the links in its existing part resolved and without a trailing
// "/", so that the uninstall list holds the real path of the folder.
std::string NormalizeInstallPath(const std::string& typed);

}  // namespace ostrel
