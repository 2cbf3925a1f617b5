#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/score_entry.h"

namespace vantu_scores {

// What one page shows: the top rows, the player's own row when a submission named one (marked
// in the table, added under it when below the top), and one line saying what happened.
struct TablePage {
    std::vector<ScoreEntry> top;
    std::optional<ScoreEntry> player;
    std::string message;
    bool messageIsRefusal = false;
    bool showTable = true;  // false for a page that only says why there is no table
};

// The number of rows the table shows.
inline constexpr std::size_t kTableRows = 20;

// Text made safe for HTML element content and quoted attribute values.
std::string EscapeHtml(std::string_view text);

// "2026-12-18T10:00:00Z".
std::string FormatIsoUtc(std::int64_t secondsSince1970);

// "18/12/2026 10:00" (UTC).
std::string FormatFrenchUtc(std::int64_t secondsSince1970);

// The whole HTML5 page, in French, styled by "/style.css" and without any script.
std::string RenderTablePage(const TablePage& page);

// The style sheet the page links to, in the game's colours.
std::string_view TableStyleSheet();

}  // namespace vantu_scores
