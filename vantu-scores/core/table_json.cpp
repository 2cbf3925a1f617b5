/*
 * Writes the score table as JSON and reads an exported table back. Both renderers share
 * RowsToJson, while ParseTableExport passes each entry through ReadEntry and gives up at the first
 * bad one, so a caller gets the whole table or none of it. Dates go out through FormatIsoUtc and
 * return through ParseIsoUtc, which formats its result again to compare, so the two must change
 * together.
 */
#include "core/table_json.h"

#include <ctime>
#include <nlohmann/json.hpp>

#include "core/nickname.h"
#include "core/submission.h"
#include "core/table_page.h"

namespace vantu_scores {
namespace {

// Keys keep the order they are written in: rank, nickname, score, date.
using json = nlohmann::ordered_json;

// nlohmann turns a braced list of pairs that each begin with a string into an object, which is how
// every row gets its keys.
json RowsToJson(const std::vector<ScoreEntry>& rows) {
    json entries = json::array();
    for (const ScoreEntry& row : rows) {
        entries.push_back({{"rank", row.rank},
                           {"nickname", row.nickname},
                           {"score", row.score},
                           {"date", FormatIsoUtc(row.reachedAt)}});
    }
    return entries;
}

std::optional<ScoreEntry> ReadEntry(const json& item, std::string& error) {
    // The presence tests come first because operator[] on a const object requires the key to
    // exist. A score written as 3.0 is a floating point number and is refused.
    if (!item.is_object() || !item.contains("nickname") || !item.contains("score") ||
        !item.contains("date") || !item["nickname"].is_string() ||
        !item["score"].is_number_integer() || !item["date"].is_string()) {
        error = "an entry needs a nickname, a whole score and a date";
        return std::nullopt;
    }
    ScoreEntry entry;
    entry.nickname = item["nickname"].get<std::string>();
    if (!vantu::IsValidNickname(entry.nickname)) {
        error = "an entry's nickname is not one the game sends";
        return std::nullopt;
    }
    const json& score = item["score"];
    // The parser stores non-negative integers as unsigned, so each kind is compared in its own
    // type before the value is narrowed to 32 bits.
    const bool inRange = score.is_number_unsigned()
                             ? score.get<std::uint64_t>() <= std::uint64_t{kGameMaxScore}
                             : score.get<std::int64_t>() >= 0 &&
                                   score.get<std::int64_t>() <= std::int64_t{kGameMaxScore};
    if (!inRange) {
        error = "the score of " + entry.nickname + " is outside 0 to 2147483647";
        return std::nullopt;
    }
    entry.score = static_cast<std::int32_t>(score.get<std::int64_t>());
    const std::optional<std::int64_t> date = ParseIsoUtc(item["date"].get<std::string>());
    if (!date) {
        error = "the date of " + entry.nickname + " is not of the form 2026-12-18T10:00:00Z";
        return std::nullopt;
    }
    entry.reachedAt = *date;
    return entry;
}

}  // namespace

std::string RenderTableJson(const std::vector<ScoreEntry>& rows) {
    return json{{"entries", RowsToJson(rows)}}.dump() + "\n";
}

std::string RenderTableExport(const TableExport& table) {
    return json{{"entries", RowsToJson(table.entries)}, {"banned", table.banned}}.dump(1) + "\n";
}

std::optional<TableExport> ParseTableExport(std::string_view text, std::string& error) {
    // With exceptions turned off, bad JSON comes back as a discarded value instead of a throw.
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("entries") ||
        !document["entries"].is_array()) {
        error = "not a score table: expected a JSON object with an \"entries\" list";
        return std::nullopt;
    }
    TableExport table;
    for (const json& item : document["entries"]) {
        std::optional<ScoreEntry> entry = ReadEntry(item, error);
        if (!entry) {
            return std::nullopt;
        }
        table.entries.push_back(std::move(*entry));
    }
    // The list may be absent, which leaves `banned` empty.
    if (document.contains("banned")) {
        if (!document["banned"].is_array()) {
            error = "\"banned\" must be a list of nicknames";
            return std::nullopt;
        }
        for (const json& item : document["banned"]) {
            if (!item.is_string() || !vantu::IsValidNickname(item.get<std::string>())) {
                error = "a banned nickname is not one the game sends";
                return std::nullopt;
            }
            table.banned.push_back(item.get<std::string>());
        }
    }
    return table;
}

std::optional<std::int64_t> ParseIsoUtc(std::string_view text) {
    if (text.size() != 20) {
        return std::nullopt;
    }
    // strptime needs a terminated string, which a string_view does not promise.
    const std::string copy(text);
    std::tm parts{};
    const char* end = strptime(copy.c_str(), "%Y-%m-%dT%H:%M:%SZ", &parts);
    if (end == nullptr || *end != '\0') {
        return std::nullopt;
    }
    // timegm reads the fields as UTC and carries excess over: 23:59:60 becomes 00:00:00 of the
    // next day, which the comparison below then refuses.
    const std::int64_t seconds = timegm(&parts);
    // strptime takes a 31st of June; only a date that reads back the same is one.
    if (FormatIsoUtc(seconds) != copy) {
        return std::nullopt;
    }
    return seconds;
}

}  // namespace vantu_scores
