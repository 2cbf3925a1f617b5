#include "score_server.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <optional>
#include <vector>

#include "common/key_value_file.h"
#include "common/text_file.h"

namespace vantu {
namespace {

// Limits that keep every step of the check number inside 32 bits for nicknames of up to 40
// characters.
constexpr std::int64_t kMaxModulus = 50'000'000;
constexpr std::int64_t kMaxOffset = 2'000'000'000;

std::optional<std::int32_t> ReadWholeNumber(std::string_view text, std::int64_t low,
                                            std::int64_t high) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    std::int64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        value < low || value > high) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// A host name with an optional port; anything else could change the path or query of the
// address handed to the browser.
bool IsPlainHost(std::string_view host) {
    if (host.empty() || host.size() > 253) {
        return false;
    }
    const std::size_t colon = host.find(':');
    const std::string_view name = host.substr(0, colon);
    const bool nameOk = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '-';
    });
    if (!nameOk || name.front() == '-' || name.front() == '.') {
        return false;
    }
    if (colon == std::string_view::npos) {
        return true;
    }
    return ReadWholeNumber(host.substr(colon + 1), 1, 65535).has_value() &&
           host.substr(colon + 1).find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

ScoreServerSettings ReadScoreServerSettings(const std::filesystem::path& path) {
    ScoreServerSettings settings;
    std::optional<std::vector<ostrel::KeyValue>> pairs;
    try {
        pairs = ostrel::ReadKeyValueFile(path, ostrel::kSmallTextFileBound);
    } catch (const std::exception&) {
        return settings;
    }
    if (!pairs) {
        return settings;
    }
    for (const ostrel::KeyValue& pair : *pairs) {
        if (pair.key == "ScoreHost") {
            if (IsPlainHost(pair.value)) {
                settings.host = pair.value;
            }
        } else if (pair.key == "CheckModulus1") {
            settings.modulus1 =
                ReadWholeNumber(pair.value, 1, kMaxModulus).value_or(settings.modulus1);
        } else if (pair.key == "CheckModulus2") {
            settings.modulus2 =
                ReadWholeNumber(pair.value, 1, kMaxModulus).value_or(settings.modulus2);
        } else if (pair.key == "CheckOffset") {
            settings.offset = ReadWholeNumber(pair.value, 1, kMaxOffset).value_or(settings.offset);
        }
    }
    return settings;
}

bool WriteScoreServerSettings(const std::filesystem::path& path,
                              const ScoreServerSettings& settings) {
    return ostrel::WriteTextLinesCrLf(path,
                                      {
                                          "ScoreHost=" + settings.host,
                                          "CheckModulus1=" + std::to_string(settings.modulus1),
                                          "CheckModulus2=" + std::to_string(settings.modulus2),
                                          "CheckOffset=" + std::to_string(settings.offset),
                                      });
}

std::int32_t ScoreCheckNumber(std::string_view nickname, std::int32_t score,
                              const ScoreServerSettings& settings) {
    // Worked in 64 bits: with the limits above the value is the same as in 32-bit arithmetic,
    // and a score near the 32-bit limit cannot overflow L + S.
    const std::int64_t length = static_cast<std::int64_t>(nickname.size());
    const std::int64_t inner = (length + score) % settings.modulus1;
    return static_cast<std::int32_t>((length * inner) % settings.modulus2 + settings.offset);
}

std::string BuildScoreAddress(std::string_view nickname, std::int32_t score,
                              const ScoreServerSettings& settings) {
    return "http://" + settings.host + "/vantu1_top20.php?" + std::string(nickname) + "&" +
           std::to_string(score) + "&" +
           std::to_string(ScoreCheckNumber(nickname, score, settings));
}

}  // namespace vantu
