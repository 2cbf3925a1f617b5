#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantu_scores {

// One row of the table: a nickname as the game sent it, its best score and when that score was
// first reached, in seconds since 1970 UTC. The rank is filled in when the row is shown.
struct ScoreEntry {
    std::string nickname;
    std::int32_t score = 0;
    std::int64_t reachedAt = 0;
    std::int64_t rank = 0;
};

// Rows are shown best first; of equal scores the earlier reached comes first, then the nickname
// so that the order never depends on the store.
bool ShownBefore(const ScoreEntry& a, const ScoreEntry& b);

// Standard competition ranks (1, 2, 2, 4) for rows already in shown order and starting at the
// top of the table.
void AssignCompetitionRanks(std::vector<ScoreEntry>& rows);

}  // namespace vantu_scores
