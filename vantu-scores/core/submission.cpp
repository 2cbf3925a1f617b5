/*
 * Judges the query of a submission address and gives each refusal its HTTP status.
 * DecideSubmission splits the text at ampersands, reads both numbers with ReadNumber, then tests
 * nickname, score and check number in that order and reports the first failure. Nothing is kept
 * between calls.
 */
#include "core/submission.h"

#include <array>
#include <cstddef>

#include "core/nickname.h"

namespace vantu_scores {
namespace {

// An optional minus then at least one digit. Values too large for 64 bits are kept as the
// largest one, which lies out of every range they are checked against.
std::optional<std::int64_t> ReadNumber(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    constexpr std::int64_t kCeiling = std::numeric_limits<std::int64_t>::max() / 10 - 9;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // Testing before multiplying prevents overflow: below the ceiling, value * 10 + 9 still
        // fits in 64 bits.
        value = value >= kCeiling ? kCeiling : value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

}  // namespace

SubmissionDecision DecideSubmission(std::string_view query, const SubmissionRules& rules) {
    std::array<std::string_view, 3> values;
    std::size_t count = 0;
    for (;;) {
        const std::size_t amp = query.find('&');
        // A fourth value is refused, even the empty one after a trailing ampersand.
        if (count == values.size()) {
            return {};
        }
        values[count++] = query.substr(0, amp);
        if (amp == std::string_view::npos) {
            break;
        }
        query.remove_prefix(amp + 1);
    }
    if (count != values.size() || values[0].empty()) {
        return {};
    }
    const std::optional<std::int64_t> score = ReadNumber(values[1]);
    const std::optional<std::int64_t> check = ReadNumber(values[2]);
    if (!score || !check) {
        return {};
    }
    if (!vantu::IsValidNickname(values[0])) {
        return {std::nullopt, Refusal::kBadNickname};
    }
    if (*score < 0 || *score > rules.maxScore) {
        return {std::nullopt, Refusal::kScoreOutOfRange};
    }
    // Narrowing has to wait for the range test, or 4294967297 would turn into 1.
    const auto score32 = static_cast<std::int32_t>(*score);
    if (*check != vantu::ScoreCheckNumber(values[0], score32, rules.check)) {
        return {std::nullopt, Refusal::kWrongCheck};
    }
    // The refusal is only filler here, so callers must test `submission` first.
    return {Submission{std::string(values[0]), score32}, Refusal::kMalformed};
}

int RefusalStatus(Refusal refusal) {
    switch (refusal) {
        case Refusal::kMalformed:
            return 400;
        case Refusal::kBanned:
            return 403;
        case Refusal::kBadNickname:
        case Refusal::kScoreOutOfRange:
        case Refusal::kWrongCheck:
            return 422;
    }
    // Reached only by a value outside the enumerators.
    return 400;
}

}  // namespace vantu_scores
