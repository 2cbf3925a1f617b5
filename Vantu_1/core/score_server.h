#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vantu {

inline constexpr const char* kScoreServerFileName = "vantu_server.ini";

// Where scores are sent and the constants of the check number the server expects. They live in
// "vantu_server.ini" beside the program so the server can change without a new build.
struct ScoreServerSettings {
    std::string host = "www.vantu.example";
    std::int32_t modulus1 = 65521;  // M1
    std::int32_t modulus2 = 32749;  // M2
    std::int32_t offset = 1000;     // K
};

// A host name by the usual rules, with an optional port from 1 to 65535: dot-separated labels
// of 1 to 63 letters, digits and inner hyphens, at most 253 characters, no empty label. Nothing
// else may reach the address, where it could change its path or query.
bool IsValidScoreHost(std::string_view host);

// The keys ScoreHost, CheckModulus1, CheckModulus2 and CheckOffset of the file's lines; a
// missing key or a refused value keeps the built-in value of that key.
ScoreServerSettings ParseScoreServerSettings(const std::vector<std::string>& lines);

// ParseScoreServerSettings of the file's first 64 KiB; a missing or unreadable file gives the
// built-in values.
ScoreServerSettings ReadScoreServerSettings(const std::filesystem::path& path);

// Where "vantu_server.ini" is looked for, in order: the player's own folder, then the system's
// (/etc/vantu1), then beside the program, so that a player of an installed game can point it
// at a table of their own.
std::vector<std::filesystem::path> ScoreServerFolders(const std::filesystem::path& userFolder,
                                                      const std::filesystem::path& programFolder);

// The settings of the first folder holding a readable file; the built-in values when none does.
ScoreServerSettings FindScoreServerSettings(const std::vector<std::filesystem::path>& folders);

// The four lines of the file, without line ends.
std::vector<std::string> FormatScoreServerLines(const ScoreServerSettings& settings);

// The file as shipped, holding the built-in values.
bool WriteScoreServerSettings(const std::filesystem::path& path,
                              const ScoreServerSettings& settings);

// V = ((L * ((L + S) mod M1)) mod M2) + K, with L the nickname's length and S the score.
std::int32_t ScoreCheckNumber(std::string_view nickname, std::int32_t score,
                              const ScoreServerSettings& settings);

// "http://" + host + "/vantu1_top20.php?" + nickname + "&" + score + "&" + check number.
std::string BuildScoreAddress(std::string_view nickname, std::int32_t score,
                              const ScoreServerSettings& settings);

}  // namespace vantu
