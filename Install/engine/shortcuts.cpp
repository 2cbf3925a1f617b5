/*
 * Turns the user's shortcut choices into freedesktop desktop entries and writes them.
 * LocateSpecialFolders finds the folders and SetShortcutFolders stores them in the context, which
 * has to happen before planning, because an empty desktop folder means no entries. PlannedEntries
 * is the one place that decides which entries exist; PlannedShortcuts reports them for the check
 * of existing files, and CreateShortcuts writes the same ones through the InstallationRecord. Each
 * entry's text comes from DesktopEntryText, whose command line is quoted first and escaped
 * afterwards.
 */
#include "engine/shortcuts.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

#include "common/replace_file.h"
#include "engine/file_operations.h"

namespace fs = std::filesystem;

namespace ostrel {
namespace {

// An unset, empty or relative value is ignored, as the XDG base directory rules ask. With home
// "/home/u" and XDG_DATA_HOME unset, the fallback gives "/home/u/.local/share".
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
        // Inside double quotes these four characters need a backslash. The quotes are put round
        // each argument, even a plain one, so a path with spaces stays one argument.
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

// Takes a command line whose arguments are quoted already and adds the file's own escaping on top.
// An argument a$b is first quoted as "a\$b" and stands in the file as "a\\$b"; a single backslash
// ends up as four. A folder named 50% becomes 50%%. Escaping before quoting would give a different
// text that does not read back as the same path.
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

const std::string& ShortcutName(const InstallContext& context, ShortcutKind kind) {
    return kind == ShortcutKind::Program ? context.ProgramShortcutName
           : kind == ShortcutKind::Help  ? context.HelpShortcutName
                                         : context.UninstallShortcutName;
}

// One entry to write: the folder it goes into and what it starts. The same kind can occur under
// several roots, as Program does.
struct PlannedEntry {
    CreatedRoot root;
    ShortcutKind kind;
};

std::vector<PlannedEntry> PlannedEntries(const InstallContext& context,
                                         const ShortcutChoices& choices) {
    std::vector<PlannedEntry> entries;
    // The desktop folder stands for all three: SetShortcutFolders sets them together or not at
    // all.
    if (context.DesktopFolder.empty()) {
        return entries;
    }
    if (choices.Desktop) {
        entries.push_back({CreatedRoot::Desktop, ShortcutKind::Program});
    }
    if (choices.StartMenu) {
        // The menu choice makes three entries, the others one each. The default choices therefore
        // give four: one on the desktop and three in the menu group.
        for (ShortcutKind kind :
             {ShortcutKind::Program, ShortcutKind::Help, ShortcutKind::Removal}) {
            entries.push_back({CreatedRoot::ProgramGroup, kind});
        }
    }
    if (choices.Startup) {
        entries.push_back({CreatedRoot::Startup, ShortcutKind::Program});
    }
    return entries;
}

}  // namespace

std::optional<SpecialFolders> LocateSpecialFolders(const std::string& desktopFolder) {
    const char* home = std::getenv("HOME");
    // Home must be a full path because the fallbacks are appended to it. An empty desktop folder
    // also gives nothing, since the other code takes it as the sign that there are no shortcut
    // folders.
    if (home == nullptr || home[0] != '/' || desktopFolder.empty()) {
        return std::nullopt;
    }
    // Written as normal paths ("//" or a trailing "/" from the environment dropped), the form in
    // which the removal program checks them.
    const auto normal = [](const std::string& folder) {
        std::string text = fs::path(folder).lexically_normal().string();
        // lexically_normal keeps a trailing slash: "/home/u//Desktop/" becomes "/home/u/Desktop/"
        // and loses its last character here. The size test keeps "/" itself whole.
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
    // The entry refers to the files under InstallPath by full path, so it does not depend on the
    // folder it is started from.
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
            // xdg-open stays outside the quotes as the program to start; the help file is its
            // single argument.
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

void SetShortcutFolders(InstallContext& context, const std::optional<SpecialFolders>& folders) {
    if (!folders) {
        return;
    }
    context.DesktopFolder = folders->Desktop;
    // The menu entries get a folder of their own below the applications folder, named after the
    // product, whereas the autostart entry goes directly into its shared folder.
    context.ProgramGroupFolder = folders->Programs + "/" + context.ProductName;
    context.StartupFolder = folders->Startup;
}

std::vector<CreatedItem> PlannedShortcuts(const InstallContext& context,
                                          const ShortcutChoices& choices) {
    std::vector<CreatedItem> items;
    for (const PlannedEntry& entry : PlannedEntries(context, choices)) {
        items.push_back(CreatedItem{false, entry.root, ShortcutName(context, entry.kind)});
    }
    return items;
}

std::vector<std::string> CreateShortcuts(const InstallContext& context,
                                         const ShortcutChoices& choices,
                                         InstallationRecord& record) {
    std::vector<std::string> failures;
    // Each folder is opened at most once, at its first entry. If the menu group cannot be opened,
    // its first entry reports that and the other two are skipped, giving one message instead of
    // three.
    std::set<CreatedRoot> opened, unavailable;
    for (const PlannedEntry& entry : PlannedEntries(context, choices)) {
        const std::string& name = ShortcutName(context, entry.kind);
        const CreatedItem item{false, entry.root, name};
        if (unavailable.count(entry.root) > 0) {
            continue;
        }
        if (opened.count(entry.root) == 0) {
            if (!record.OpenShortcutRoot(entry.root)) {
                unavailable.insert(entry.root);
                const std::string folder = fs::path(record.FullPath(item)).parent_path().string();
                // A desktop folder that is absent is passed over without a message. One that
                // exists but cannot be opened is a failure, as is any trouble with the other two
                // folders.
                if (entry.root != CreatedRoot::Desktop || AnythingExists(folder)) {
                    failures.push_back(folder + " : " + std::strerror(errno));
                }
                continue;
            }
            opened.insert(entry.root);
            // The names of all three kinds are given, whichever were chosen this time, and this
            // happens before the first entry is placed in the folder.
            record.ClearTemporaryNames(entry.root, ".",
                                       {context.ProgramShortcutName, context.HelpShortcutName,
                                        context.UninstallShortcutName});
        }
        const std::string text = DesktopEntryText(context, entry.kind);
        // Runnable: file managers only launch desktop entries marked so.
        const PlaceResult placed = record.PlaceFile(entry.root, name, true, [&](int fd) {
            return WriteAllToDescriptor(fd, text.data(), text.size());
        });
        // An existing foreign entry counts as a failure too. The loop still goes on to the
        // remaining entries, so that the caller gets every reason at once.
        if (placed == PlaceResult::Existed) {
            failures.push_back(record.FullPath(item) + " : kept, it was not made by " +
                               context.ProductName);
        } else if (placed == PlaceResult::Failed) {
            failures.push_back(record.FullPath(item) + " : " + std::strerror(errno));
        }
    }
    return failures;
}

}  // namespace ostrel
