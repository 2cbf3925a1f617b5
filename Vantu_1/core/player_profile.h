#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vantu {

inline constexpr const char* kProfileFileName = "tovabasics.ini";

// The nickname of the profile's lines: the value of the last "Pseudo=" line. Other keys and
// lines without "=" are ignored; no such line gives no nickname (empty). The caller validates.
std::string ParsePlayerProfile(const std::vector<std::string>& lines);

// ParsePlayerProfile of the file's first 64 KiB; a missing or unreadable file gives no nickname.
std::string ReadPlayerProfile(const std::filesystem::path& path);

// The one line of the file, without its line end.
std::vector<std::string> FormatPlayerProfileLines(const std::string& nickname);

// Replaces the file with the single line "Pseudo=" + nickname, CR LF. False when it failed; the
// old file is then left whole.
bool WritePlayerProfile(const std::filesystem::path& path, const std::string& nickname);

}  // namespace vantu
