#include "engine/shortcuts.h"

#include <cstdlib>
#include <filesystem>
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

void MakeShortcut(const InstallContext& context, const std::string& folder, ShortcutKind kind) {
    const std::string& name = kind == ShortcutKind::Program ? context.ProgramShortcutName
                              : kind == ShortcutKind::Help  ? context.HelpShortcutName
                                                            : context.UninstallShortcutName;
    // Executable: file managers only launch desktop entries marked so.
    WriteFileReplacing(fs::path(folder) / name, DesktopEntryText(context, kind), fs::perms(0755));
}

}  // namespace

std::optional<SpecialFolders> LocateSpecialFolders(const std::string& desktopFolder) {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/' || desktopFolder.empty()) {
        return std::nullopt;
    }
    // Written as normal paths ("//" or a trailing "/" from the environment dropped), the form in
    // which the removal program checks them.
    const auto normal = [](const std::string& folder) {
        std::string text = fs::path(folder).lexically_normal().string();
        while (text.size() > 1 && text.back() == '/') {
            text.pop_back();
        }
        return text;
    };
    SpecialFolders folders;
    folders.Desktop = normal(desktopFolder);
    folders.Programs = normal(XdgFolder("XDG_DATA_HOME", home, "/.local/share") + "/applications");
    folders.Startup = normal(XdgFolder("XDG_CONFIG_HOME", home, "/.config") + "/autostart");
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
        // A link in place of the group would carry the entries into another folder.
        if (fs::symlink_status(context.ProgramGroupFolder, ignored).type() ==
            fs::file_type::directory) {
            MakeShortcut(context, context.ProgramGroupFolder, ShortcutKind::Program);
            MakeShortcut(context, context.ProgramGroupFolder, ShortcutKind::Help);
            MakeShortcut(context, context.ProgramGroupFolder, ShortcutKind::Removal);
        }
    }
    if (choices.Startup) {
        fs::create_directories(context.StartupFolder, ignored);
        MakeShortcut(context, context.StartupFolder, ShortcutKind::Program);
    }
}

}  // namespace ostrel
