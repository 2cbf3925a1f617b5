#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

// Reads a whole text file as lines; a line ends with CR LF, LF or a lone CR.
// Returns nothing when the file cannot be opened.
std::optional<std::vector<std::string>> ReadTextLines(const std::filesystem::path& path);

// Writes each line followed by CR LF. The text goes to a temporary file beside the target first
// and replaces it only once complete, so a failed write never leaves a half-written file.
bool WriteTextLinesCrLf(const std::filesystem::path& path, const std::vector<std::string>& lines);

}  // namespace ostrel
