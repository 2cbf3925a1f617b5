#pragma once

#include <filesystem>
#include <string>

namespace vantu {

inline constexpr const char* kProfileFileName = "tovabasics.ini";

// The nickname of the profile file: the value of its last "Pseudo=" line. Other keys, lines
// without "=" and a missing or unreadable file give no nickname (empty). The caller validates.
std::string ReadPlayerProfile(const std::filesystem::path& path);

// Replaces the file with the single line "Pseudo=" + nickname, CR LF. False when it failed; the
// old file is then left whole.
bool WritePlayerProfile(const std::filesystem::path& path, const std::string& nickname);

}  // namespace vantu
