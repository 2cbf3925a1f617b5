#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

// The folder of lines 2 to 5 that a recorded item lies in.
enum class CreatedRoot { Install, Desktop, ProgramGroup, Startup };

// One file or folder that the installation created, so that the removal deletes only those.
// RelativePath is "." for the root folder itself, else plain names joined by single "/".
struct CreatedItem {
    bool IsFolder = false;
    CreatedRoot Root = CreatedRoot::Install;
    std::string RelativePath;
    friend bool operator==(const CreatedItem&, const CreatedItem&) = default;
};

// The five lines that tell the removal program where the installation is, and after them one
// line per item the installation created, in the order they were made ("folder install .",
// "file install skins/Lagoon.osk", "file desktop Ostrel.desktop"). Readers of the five lines
// alone ignore the rest.
struct UninstallList {
    std::string ProductName;
    std::string InstallFolder;
    std::string DesktopFolder;
    std::string ProgramGroupFolder;
    std::string StartupFolder;
    std::vector<CreatedItem> Created;
    friend bool operator==(const UninstallList&, const UninstallList&) = default;
};

// The folder of lines 2 to 5 that a recorded item lies in.
const std::string& RootFolder(const UninstallList& list, CreatedRoot root);

// Five paths and the created items with ample room; a larger file is not one Install wrote.
inline constexpr std::size_t kUninstallListMaxBytes = 64 * 1024;

// Either the list, or why the bytes are not a list file as Install writes it.
struct UninstallListParse {
    std::optional<UninstallList> List;
    std::string Problem;
};

// Reads the bytes of "uninstall.dat". Lines end with CR LF, LF or a lone CR; missing lines read
// as empty, and so do empty lines past the fifth. Refused: more than kUninstallListMaxBytes, a
// control character in any line, a first line that is not a plain name, a non-empty line 2 to 5
// that is not a normal absolute path, or a later line that is not a created item of a root
// folder the list names, as Install records them: under the desktop, group and startup folders
// only entries by their plain names, and no folder but the group or startup folder itself.
UninstallListParse ParseUninstallList(std::string_view bytes);

// The text Install writes: every line ended by CR LF. ParseUninstallList reads it back as the
// same list when every value is one it accepts.
std::string FormatUninstallList(const UninstallList& list);

// The line of one created item, without its line end: "<file|folder> <root> <relative path>".
std::string FormatCreatedItem(const CreatedItem& item);

// Plain names joined by single "/" (no leading or trailing "/", no "." or ".." part), or ".".
bool IsNormalRelativePath(std::string_view path);

// A single file name: not empty, not "." or "..", without "/" or control characters (C0 or
// DEL: a line break, tab, NUL or escape hidden in a name).
bool IsPlainName(std::string_view name);

// "/" followed by plain names joined by single "/", without "." or ".." and without a trailing
// "/"; "/" alone is one too.
bool IsNormalAbsolutePath(std::string_view path);

}  // namespace ostrel
