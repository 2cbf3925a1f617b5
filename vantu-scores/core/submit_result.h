#pragma once

#include <cstdint>

#include "core/score_entry.h"

namespace vantu_scores {

enum class SubmitOutcome {
    kRecorded,  // the nickname's first row
    kNewBest,   // higher than the best kept so far
    kBestKept,  // lower or equal: the row is as it was
    kBanned,    // the operator refuses this nickname; nothing recorded
};

// What a committed submission did, with the nickname's row and rank as they now stand.
struct SubmitResult {
    SubmitOutcome outcome = SubmitOutcome::kRecorded;
    ScoreEntry row;
    std::int32_t previousBest = 0;  // meaningful for kNewBest and kBestKept
};

}  // namespace vantu_scores
