#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/score_entry.h"

namespace vantu_scores {

// {"entries": [{"rank": 1, "nickname": "...", "score": 250, "date": "2026-12-18T10:00:00Z"}]}
std::string RenderTableJson(const std::vector<ScoreEntry>& rows);

// The whole table as the export and backup format: every row as above, best first, and the
// banned nicknames under "banned".
struct TableExport {
    std::vector<ScoreEntry> entries;
    std::vector<std::string> banned;
};
std::string RenderTableExport(const TableExport& table);

// Reads what RenderTableExport writes (ranks are not read: they follow from the scores). Every
// nickname must follow the game's rule, every score lie in 0..2147483647 and every date be the
// one form written; anything else refuses the whole text with the reason in `error`.
std::optional<TableExport> ParseTableExport(std::string_view text, std::string& error);

// "2026-12-18T10:00:00Z" back to seconds since 1970, exactly the form FormatIsoUtc writes.
std::optional<std::int64_t> ParseIsoUtc(std::string_view text);

}  // namespace vantu_scores
