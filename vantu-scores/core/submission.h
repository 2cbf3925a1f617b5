#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "core/score_server.h"

namespace vantu_scores {

// The game keeps its scores in a 32-bit signed integer.
inline constexpr std::int32_t kGameMaxScore = std::numeric_limits<std::int32_t>::max();

// What a submission is checked against: the game's check number constants and the top score.
struct SubmissionRules {
    vantu::ScoreServerSettings check;
    std::int32_t maxScore = kGameMaxScore;
};

struct Submission {
    std::string nickname;
    std::int32_t score = 0;
};

enum class Refusal {
    kMalformed,        // not three values, a value missing or a number that is not one
    kBadNickname,      // outside the game's nickname rule
    kScoreOutOfRange,  // below 0 or above the top score
    kWrongCheck,       // not the check number the game computes
    kBanned,           // the operator refuses this nickname
};

// A query either becomes a submission to record or is refused for one reason.
struct SubmissionDecision {
    std::optional<Submission> submission;
    Refusal refusal = Refusal::kMalformed;
};

// Reads the query of "/vantu1_top20.php?NICK&SCORE&CHECK" (the text after "?") as the game
// writes it: three values without keys, in that order, nothing escaped.
SubmissionDecision DecideSubmission(std::string_view query, const SubmissionRules& rules);

// The HTTP status of a refusal: 400 for an address the game never writes, 422 for values it
// would not send, 403 for a banned nickname.
int RefusalStatus(Refusal refusal);

}  // namespace vantu_scores
