#include "engine/install_context.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace ostrel {
namespace {

std::string EnvOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    // XDG base directories: a relative value is to be ignored.
    if (value != nullptr && value[0] == '/') {
        return value;
    }
    return fallback;
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    return home != nullptr ? home : "";
}

}  // namespace

InstallContext MakeInstallContext(std::string sourceFolder, std::string installPath,
                                  std::string systemFolder) {
    InstallContext context;
    context.ProductName = kProductName;
    context.ProgramFileName = context.ProductName;
    context.ProgramShortcutName = context.ProductName + ".desktop";
    context.HelpFileName = context.ProductName + ".pdf";
    context.HelpShortcutName = "HelpFile.desktop";
    context.UninstallShortcutName = "Uninstall.desktop";
    context.UninstallFileName = "Uninstall";
    context.InstallPath = std::move(installPath);
    context.SourceFolder = std::move(sourceFolder);
    context.SystemFolder = std::move(systemFolder);

    PayloadTable& table = context.Payload;
    table.SourceNames[1] = "ostrel.png";
    table.InstalledNames[1] = "";
    table.SourceNames[2] = "Ostr0.dat";
    table.InstalledNames[2] = context.ProgramFileName;
    table.SourceNames[3] = "Ostrel.pdf";
    table.InstalledNames[3] = context.HelpFileName;
    table.SourceNames[4] = "Ostr1.dat";
    table.InstalledNames[4] = context.ProductName + ".manifest";
    table.SourceNames[5] = "uninst.dat";
    table.InstalledNames[5] = context.UninstallFileName;
    table.FileCount = 5;
    table.ComponentCount = 1;
    return context;
}

std::string RunningProgramFolder() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path().string();
}

std::string DefaultInstallPath() {
    if (::geteuid() == 0) {
        return std::string("/opt/") + kProductName;
    }
    return HomeFolder() + "/.local/opt/" + kProductName;
}

bool IsDefaultInstallPath(const std::string& installPath) {
    return installPath == DefaultInstallPath() ||
           installPath == NormalizeInstallPath(DefaultInstallPath());
}

std::string DefaultSystemFolder() {
    return EnvOr("XDG_DATA_HOME", HomeFolder() + "/.local/share") + "/icons/hicolor/256x256/apps";
}

std::string NormalizeInstallPath(const std::string& typed) {
    // "~" is the home folder to anyone used to a shell; taken literally it would name a folder
    // "~" inside the current one.
    std::string expanded = typed;
    const std::string home = HomeFolder();
    if (!home.empty() && (typed == "~" || typed.rfind("~/", 0) == 0)) {
        expanded = home + typed.substr(1);
    }
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(expanded, error);
    if (error || typed.empty()) {
        return typed;
    }
    // A folder reached through a link is installed under its real path: the removal program
    // trusts only a path without links, and the link may be gone or changed by then.
    std::filesystem::path real = std::filesystem::weakly_canonical(path, error);
    std::string text = (error ? path : real).lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

}  // namespace ostrel
