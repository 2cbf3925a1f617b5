/*
 * Works out which server takes the scores and builds the address that submits one.
 * FindScoreServerSettings takes the first readable file in a list of folders, such as the one from
 * ScoreServerFolders, and parsing replaces a default only with a value that passes its check.
 * BuildScoreAddress then joins the host, the nickname, the score and the result of
 * ScoreCheckNumber. Settings travel as plain values and nothing is kept between calls. The
 * parser's limits are what bound the check number, so settings filled in another way must respect
 * them too.
 */
#include "score_server.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

#include "common/key_value_file.h"
#include "common/text_file.h"

namespace vantu {
namespace {

// Limits that keep every step of the check number inside 32 bits for nicknames of up to 40
// characters.
constexpr std::int64_t kMaxModulus = 50'000'000;
// With 40 characters the product is at most 40 * 49,999,999 = 1,999,999,960, and the final sum at
// most 49,999,999 + 2,000,000,000 = 2,049,999,999; both stay under 2,147,483,647.
constexpr std::int64_t kMaxOffset = 2'000'000'000;

// Blanks around the number are dropped, then the whole remaining text must be consumed: " 42 "
// gives 42, while "42x", "+5" and an empty text give nothing. The bounds must themselves fit in 32
// bits, since the result is narrowed after the range check.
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

bool IsDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// 1 to 63 letters, digits and inner hyphens. "--" in the third and fourth places is kept for
// encoded international names ("xn--"), which only a name decoder could check.
bool IsHostLabel(std::string_view label) {
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') {
        return false;
    }
    // "ab--cd" is refused here, but "a--b" passes, as its third and fourth characters are "-b".
    if (label.size() >= 4 && label.substr(2, 2) == "--") {
        return false;
    }
    return std::all_of(label.begin(), label.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-';
    });
}

// Empty pieces are kept so that IsHostLabel can refuse them: "a..b" gives "a", "" and "b", and a
// final dot gives a last empty label. The pieces are views into name, which must outlive them.
std::vector<std::string_view> SplitLabels(std::string_view name) {
    std::vector<std::string_view> labels;
    std::size_t start = 0;
    for (std::size_t dot = name.find('.'); dot != std::string_view::npos;
         dot = name.find('.', start)) {
        labels.push_back(name.substr(start, dot - start));
        start = dot + 1;
    }
    labels.push_back(name.substr(start));
    return labels;
}

// Four numbers 0..255 without leading zeros.
bool IsIpv4Address(const std::vector<std::string_view>& labels) {
    return labels.size() == 4 && std::all_of(labels.begin(), labels.end(), [](auto label) {
               // IsDigits comes first because ReadWholeNumber alone would accept blanks around the
               // number. "0" passes, "01" and "256" do not.
               return IsDigits(label) && label.size() <= 3 &&
                      (label.size() == 1 || label.front() != '0') &&
                      ReadWholeNumber(label, 0, 255).has_value();
           });
}

}  // namespace

bool IsValidScoreHost(std::string_view host) {
    const std::size_t colon = host.find(':');
    const std::string_view name = host.substr(0, colon);
    if (name.empty() || name.size() > 253) {
        return false;
    }
    const std::vector<std::string_view> labels = SplitLabels(name);
    if (!std::all_of(labels.begin(), labels.end(), IsHostLabel)) {
        return false;
    }
    // A name whose last label is a number can only be an address.
    if (IsDigits(labels.back()) && !IsIpv4Address(labels)) {
        return false;
    }
    if (colon == std::string_view::npos) {
        return true;
    }
    // Leading zeros are allowed within the five digits, so "00080" is port 80; a colon with
    // nothing after it is refused.
    const std::string_view port = host.substr(colon + 1);
    return IsDigits(port) && port.size() <= 5 && ReadWholeNumber(port, 1, 65535).has_value();
}

// A bad value leaves what was there before, either the default or an earlier good line:
// CheckModulus1=500 followed by CheckModulus1=abc keeps 500. The lower bound of 1 keeps a zero
// modulus out of the divisions in ScoreCheckNumber.
ScoreServerSettings ParseScoreServerSettings(const std::vector<std::string>& lines) {
    ScoreServerSettings settings;
    for (const ostrel::KeyValue& pair : ostrel::ParseKeyValueLines(lines)) {
        if (pair.key == "ScoreHost") {
            if (IsValidScoreHost(pair.value)) {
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

ScoreServerSettings ReadScoreServerSettings(const std::filesystem::path& path) {
    const auto lines = ostrel::ReadTextLines(path, ostrel::kSmallTextFileBound);
    return lines ? ParseScoreServerSettings(*lines) : ScoreServerSettings{};
}

// The order is the priority, since FindScoreServerSettings stops at the first file it can read:
// the player's folder, then the system's, then the program's.
std::vector<std::filesystem::path> ScoreServerFolders(const std::filesystem::path& userFolder,
                                                      const std::filesystem::path& programFolder) {
    std::vector<std::filesystem::path> folders;
    if (!userFolder.empty()) {
        folders.push_back(userFolder);
    }
    folders.push_back("/etc/vantu1");
    folders.push_back(programFolder);
    return folders;
}

ScoreServerSettings FindScoreServerSettings(const std::vector<std::filesystem::path>& folders) {
    for (const std::filesystem::path& folder : folders) {
        const auto lines =
            ostrel::ReadTextLines(folder / kScoreServerFileName, ostrel::kSmallTextFileBound);
        if (lines) {
            // The first readable file decides alone. Values it lacks come from the defaults, not
            // from the next folder.
            return ParseScoreServerSettings(*lines);
        }
    }
    return {};
}

// The keys must match those in ParseScoreServerSettings, which ignores names it does not know.
std::vector<std::string> FormatScoreServerLines(const ScoreServerSettings& settings) {
    return {
        "ScoreHost=" + settings.host,
        "CheckModulus1=" + std::to_string(settings.modulus1),
        "CheckModulus2=" + std::to_string(settings.modulus2),
        "CheckOffset=" + std::to_string(settings.offset),
    };
}

bool WriteScoreServerSettings(const std::filesystem::path& path,
                              const ScoreServerSettings& settings) {
    return ostrel::WriteTextLinesCrLf(path, FormatScoreServerLines(settings));
}

// Only the nickname's length counts, not its letters. For "Bob" with a score of 100, moduli 7 and
// 10 and offset 5: (3 + 100) % 7 = 5, then 3 * 5 % 10 = 5, and adding the offset gives 10.
std::int32_t ScoreCheckNumber(std::string_view nickname, std::int32_t score,
                              const ScoreServerSettings& settings) {
    // Worked in 64 bits: with the limits above the value is the same as in 32-bit arithmetic,
    // and a score near the 32-bit limit cannot overflow L + S.
    const std::int64_t length = static_cast<std::int64_t>(nickname.size());
    const std::int64_t inner = (length + score) % settings.modulus1;
    return static_cast<std::int32_t>((length * inner) % settings.modulus2 + settings.offset);
}

// The nickname goes in unescaped, so it must have passed IsValidNickname, whose characters need no
// encoding in a query. The example of ScoreCheckNumber would end in "?Bob&100&10".
std::string BuildScoreAddress(std::string_view nickname, std::int32_t score,
                              const ScoreServerSettings& settings) {
    return "http://" + settings.host + "/vantu1_top20.php?" + std::string(nickname) + "&" +
           std::to_string(score) + "&" +
           std::to_string(ScoreCheckNumber(nickname, score, settings));
}

}  // namespace vantu
