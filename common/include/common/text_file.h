#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

// The bound of the suite's own small text files (settings, skin descriptions, profile, server
// settings, uninstall list): they hold a few short lines, so anything past this is not theirs.
inline constexpr std::size_t kSmallTextFileBound = 64 * 1024;

// The first maxBytes bytes of a regular file; the rest counts as absent, as for a file cut there.
// The file is opened without blocking and anything but a regular file (a folder, a pipe, a
// device) counts as no file, as does one that cannot be opened or read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes);

// Splits text into lines; a line ends with CR LF, LF or a lone CR. A last line without an end
// counts; an empty text has no lines.
std::vector<std::string> SplitTextLines(std::string_view text);

// The lines of the first maxBytes bytes of a regular file (see ReadFileBytes).
std::optional<std::vector<std::string>> ReadTextLines(const std::filesystem::path& path,
                                                      std::size_t maxBytes);

// True when a value holds a control character (C0 or DEL). Such a value is never written: a
// line break would end the line early and let the rest pass for a line of its own.
bool HasControlCharacter(std::string_view value);

// Writes each line followed by CR LF. The text goes to a temporary file beside the target first
// and replaces it only once complete, so a failed write never leaves a half-written file. A line
// holding a control character writes nothing and fails.
bool WriteTextLinesCrLf(const std::filesystem::path& path, const std::vector<std::string>& lines);

}  // namespace ostrel
