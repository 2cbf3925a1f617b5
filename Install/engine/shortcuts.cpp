#include "engine/shortcuts.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/file_operations.h"

namespace fs = std::filesystem;

namespace ostrel {
namespace {

std::string XdgFolder(const char* variable, const std::string& home, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') {
        return value;
    }
    return home + fallback;
}

// Escapes of a desktop entry string value.
std::string EscapeString(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '\\':
                escaped += "\\\\";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\t':
                escaped += "\\t";
                break;
            case '\r':
                escaped += "\\r";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// One Exec argument, quoted as desktop entries require, before string escaping.
std::string QuoteExecArgument(const std::string& argument) {
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string ExecValue(const std::string& commandLine) {
    std::string value;
    for (char c : EscapeString(commandLine)) {
        value += c;
        if (c == '%') {
            value += '%';  // a literal percent sign, not a field code
        }
    }
    return value;
}

void SaveEntry(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (out) {
        // File managers only launch desktop entries marked executable.
        std::error_code ignored;
        fs::permissions(file,
                        fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                        fs::perm_options::add, ignored);
    }
}

void MakeShortcut(const InstallContext& context, const std::string& folder, ShortcutKind kind) {
    const std::string& name = kind == ShortcutKind::Program ? context.ProgramShortcutName
                              : kind == ShortcutKind::Help  ? context.HelpShortcutName
                                                            : context.UninstallShortcutName;
    SaveEntry(fs::path(folder) / name, DesktopEntryText(context, kind));
}

}  // namespace

std::optional<SpecialFolders> LocateSpecialFolders(const std::string& desktopFolder) {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/' || desktopFolder.empty()) {
        return std::nullopt;
    }
    SpecialFolders folders;
    folders.Desktop = desktopFolder;
    folders.Programs = XdgFolder("XDG_DATA_HOME", home, "/.local/share") + "/applications";
    folders.Startup = XdgFolder("XDG_CONFIG_HOME", home, "/.config") + "/autostart";
    return folders;
}

std::string DesktopEntryText(const InstallContext& context, ShortcutKind kind) {
    const fs::path folder = context.InstallPath;
    std::string name, comment, exec, icon, categories;
    switch (kind) {
        case ShortcutKind::Program:
            name = context.ProductName;
            comment = "RPN calculator for the desktop";
            exec = QuoteExecArgument((folder / context.ProgramFileName).string());
            icon = "ostrel";
            categories = "Utility;Calculator;";
            break;
        case ShortcutKind::Help:
            name = context.ProductName + " help";
            comment = "The " + context.ProductName + " help document";
            exec = "xdg-open " + QuoteExecArgument((folder / context.HelpFileName).string());
            icon = "application-pdf";
            categories = "Utility;Documentation;";
            break;
        case ShortcutKind::Removal:
            name = "Uninstall " + context.ProductName;
            comment = "Remove " + context.ProductName + " from this computer";
            exec = QuoteExecArgument((folder / context.UninstallFileName).string());
            icon = "ostrel";
            categories = "Utility;";
            break;
    }
    // StartupNotify=false is the nearest to a window shown without taking the activation.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Version=1.0\n"
           "Name=" +
           name +
           "\n"
           "Comment=" +
           comment +
           "\n"
           "Exec=" +
           ExecValue(exec) +
           "\n"
           "Path=" +
           EscapeString(context.InstallPath) +
           "\n"
           "Icon=" +
           icon +
           "\n"
           "Terminal=false\n"
           "StartupNotify=false\n"
           "Categories=" +
           categories + "\n";
}

void CreateShortcuts(InstallContext& context, const ShortcutChoices& choices,
                     const std::optional<SpecialFolders>& folders) {
    if (!folders) {
        return;
    }
    context.DesktopFolder = folders->Desktop;
    context.ProgramGroupFolder = folders->Programs + "/" + context.ProductName;
    context.StartupFolder = folders->Startup;

    std::error_code ignored;
    if (choices.Desktop) {
        MakeShortcut(context, context.DesktopFolder, ShortcutKind::Program);
    }
    if (choices.StartMenu) {
        // The menu folder always exists where the shell provides it; create it on a fresh account.
        fs::create_directories(folders->Programs, ignored);
        if (!AnythingExists(context.ProgramGroupFolder)) {
            fs::create_directory(context.ProgramGroupFolder, ignored);
        }
        MakeShortcut(context, context.ProgramGroupFolder, ShortcutKind::Program);
        MakeShortcut(context, context.ProgramGroupFolder, ShortcutKind::Help);
        MakeShortcut(context, context.ProgramGroupFolder, ShortcutKind::Removal);
    }
    if (choices.Startup) {
        fs::create_directories(context.StartupFolder, ignored);
        MakeShortcut(context, context.StartupFolder, ShortcutKind::Program);
    }
}

}  // namespace ostrel
