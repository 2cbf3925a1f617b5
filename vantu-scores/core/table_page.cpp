/*
 * Builds the HTML score page and its style sheet, and formats times in UTC for both the page and
 * the JSON output. RenderTablePage appends to one string from top to bottom: the message, the top
 * rows, then the player's row if it was not among them. Nicknames and the message pass through
 * EscapeHtml on the way in, so callers supply plain text and not markup.
 */
#include "core/table_page.h"

#include <ctime>

namespace vantu_scores {
namespace {

// gmtime_r fills the local `parts`, so no static buffer is shared between threads. A year too
// large for std::tm, or a result that does not fit in 64 bytes, gives "?".
std::string FormatUtc(std::int64_t secondsSince1970, const char* format) {
    const auto time = static_cast<std::time_t>(secondsSince1970);
    std::tm parts{};
    char text[64] = {};
    if (gmtime_r(&time, &parts) == nullptr ||
        std::strftime(text, sizeof text, format, &parts) == 0) {
        return "?";
    }
    return text;
}

// The order of the cells matters: the style sheet aligns the score as the third child of its row.
void AppendRow(std::string& html, const ScoreEntry& row, bool own) {
    html += own ? "<tr class=\"toi\">" : "<tr>";
    html +=
        "<td>" + std::to_string(row.rank) + "</td><th scope=\"row\">" + EscapeHtml(row.nickname);
    if (own) {
        html += " <strong>(toi)</strong>";
    }
    html += "</th><td>" + std::to_string(row.score) + "</td><td><time datetime=\"" +
            FormatIsoUtc(row.reachedAt) + "\">" + FormatFrenchUtc(row.reachedAt) +
            "</time></td></tr>\n";
}

}  // namespace

// Works in a single pass, so the ampersands it adds are not escaped again: "<a&b" becomes
// "&lt;a&amp;b". Other bytes are copied as they are, which keeps UTF-8 text whole.
std::string EscapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string FormatIsoUtc(std::int64_t secondsSince1970) {
    return FormatUtc(secondsSince1970, "%Y-%m-%dT%H:%M:%SZ");
}

std::string FormatFrenchUtc(std::int64_t secondsSince1970) {
    return FormatUtc(secondsSince1970, "%d/%m/%Y %H:%M");
}

std::string RenderTablePage(const TablePage& page) {
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>Vantu v1 : TOP 20</title>\n<link rel=\"stylesheet\" href=\"/style.css\">\n"
        "</head>\n<body>\n<main>\n<h1>Vantu v1 : TOP 20</h1>\n";
    if (!page.message.empty()) {
        html += std::string("<p class=\"") + (page.messageIsRefusal ? "refus" : "annonce") +
                "\" role=\"status\">" + EscapeHtml(page.message) + "</p>\n";
    }
    // The early return has to close the same elements as the normal end of the page.
    if (!page.showTable) {
        return html + "</main>\n</body>\n</html>\n";
    }
    html +=
        "<table>\n<caption>Les meilleurs scores, dates en temps universel</caption>\n"
        "<thead><tr><th scope=\"col\">Rang</th><th scope=\"col\">Pseudo</th>"
        "<th scope=\"col\">Score</th><th scope=\"col\">Date</th></tr></thead>\n<tbody>\n";
    bool playerShown = false;
    // Every row given is shown; the limit of kTableRows is not applied here. The player is
    // recognised by an exact match of the nickname, case included.
    for (const ScoreEntry& row : page.top) {
        const bool own = page.player && page.player->nickname == row.nickname;
        playerShown = playerShown || own;
        AppendRow(html, row, own);
    }
    if (page.top.empty()) {
        html += "<tr><td colspan=\"4\">Aucun score pour l'instant.</td></tr>\n";
    }
    html += "</tbody>\n";
    // A player ranked 25th, with 20 rows above, gets a separate table body here; one already
    // marked in the loop is not repeated.
    if (page.player && !playerShown) {
        html += "<tbody class=\"plus-bas\">\n";
        AppendRow(html, *page.player, true);
        html += "</tbody>\n";
    }
    html += "</table>\n</main>\n</body>\n</html>\n";
    return html;
}

// The class names "refus", "toi" and "plus-bas" must match those written by RenderTablePage and
// AppendRow. The view points at a string literal, so it stays valid for the whole run.
std::string_view TableStyleSheet() {
    // The game's page background, light caption and button colours.
    return "html{background:#47637a;color:#dfe8ec;font-family:Tahoma,Verdana,sans-serif}\n"
           "body{margin:0;padding:1rem}\n"
           "main{max-width:40rem;margin:0 auto}\n"
           "h1{color:#b5c1ca;font-size:1.5rem}\n"
           "p{font-weight:bold;padding:.5rem;border:2px solid #dfe8ec;border-radius:.5rem}\n"
           "p.refus{background:#344a5a}\n"
           "table{width:100%;border-collapse:collapse}\n"
           "caption{text-align:left;padding:.25rem 0}\n"
           "th,td{padding:.35rem .5rem;text-align:left;border-bottom:1px solid #6c8295}\n"
           "thead th{background:#dfe8ec;color:#344a5a}\n"
           "tbody th{font-weight:normal}\n"
           "td:nth-child(3),thead "
           "th:nth-child(3){text-align:right;font-variant-numeric:tabular-nums}\n"
           "tr.toi{background:#b5c1ca;color:#344a5a;font-weight:bold}\n"
           "tbody.plus-bas{border-top:3px double #dfe8ec}\n"
           "@media (max-width:30rem){body{padding:.5rem}th,td{padding:.25rem}}\n";
}

}  // namespace vantu_scores
