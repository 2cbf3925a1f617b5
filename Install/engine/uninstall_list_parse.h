#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel {

// The five lines that tell the removal program what the installation made.
struct UninstallList {
    std::string ProductName;
    std::string InstallFolder;
    std::string DesktopFolder;
    std::string ProgramGroupFolder;
    std::string StartupFolder;
    friend bool operator==(const UninstallList&, const UninstallList&) = default;
};

// Five paths with ample room; a larger file is not one Install wrote.
inline constexpr std::size_t kUninstallListMaxBytes = 64 * 1024;

// Either the list, or why the bytes are not a list file as Install writes it.
struct UninstallListParse {
    std::optional<UninstallList> List;
    std::string Problem;
};

// Reads the bytes of "uninstall.dat". Lines end with CR LF, LF or a lone CR; missing lines read
// as empty and lines past the fifth are ignored. Refused: more than kUninstallListMaxBytes, a
// control character in one of the five lines, a first line that is not a plain name, or a
// non-empty line 2 to 5 that is not a normal absolute path.
UninstallListParse ParseUninstallList(std::string_view bytes);

// A single file name: not empty, not "." or "..", without "/" or control characters (C0 or
// DEL: a line break, tab, NUL or escape hidden in a name).
bool IsPlainName(std::string_view name);

// "/" followed by plain names joined by single "/", without "." or ".." and without a trailing
// "/"; "/" alone is one too.
bool IsNormalAbsolutePath(std::string_view path);

}  // namespace ostrel
