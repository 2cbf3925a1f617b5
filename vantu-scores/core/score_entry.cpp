/*
 * Orders score rows and numbers them; ranking compares each row only with the one above, so it
 * relies on sorted input.
 */
#include "core/score_entry.h"

namespace vantu_scores {

bool ShownBefore(const ScoreEntry& a, const ScoreEntry& b) {
    if (a.score != b.score) {
        return a.score > b.score;
    }
    if (a.reachedAt != b.reachedAt) {
        return a.reachedAt < b.reachedAt;
    }
    return a.nickname < b.nickname;
}

void AssignCompetitionRanks(std::vector<ScoreEntry>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Scores 90, 80, 80, 70 give 1, 2, 2, 4.
        rows[i].rank = (i > 0 && rows[i].score == rows[i - 1].score)
                           ? rows[i - 1].rank
                           : static_cast<std::int64_t>(i) + 1;
    }
}

}  // namespace vantu_scores
