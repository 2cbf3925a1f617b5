#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/messages.h"
#include "core/rate_limiter.h"
#include "core/score_entry.h"
#include "core/submission.h"
#include "core/table_json.h"
#include "core/table_page.h"

using namespace vantu_scores;

namespace {

std::string Check(const std::string& nickname, std::int32_t score,
                  const SubmissionRules& rules = {}) {
    return std::to_string(vantu::ScoreCheckNumber(nickname, score, rules.check));
}

}  // namespace

TEST(DecideSubmissionTest, AcceptsWhatTheGameSends) {
    const SubmissionRules rules;
    for (const auto& [nickname, score] : std::vector<std::pair<std::string, std::int32_t>>{
             {"abc", 250}, {"abc", 0}, {std::string(40, 'Z'), kGameMaxScore}, {"a-_9", 7}}) {
        const std::string query =
            nickname + "&" + std::to_string(score) + "&" + Check(nickname, score);
        const SubmissionDecision decision = DecideSubmission(query, rules);
        ASSERT_TRUE(decision.submission) << query;
        EXPECT_EQ(decision.submission->nickname, nickname);
        EXPECT_EQ(decision.submission->score, score);
    }
    // The shipped constants give this value, the one the game's own tests hold.
    EXPECT_TRUE(DecideSubmission("abc&250&1759", rules).submission);
}

TEST(DecideSubmissionTest, RefusesEachFaultForItsReason) {
    SubmissionRules rules;
    rules.maxScore = 1000;
    const std::string good = Check("abc", 250, rules);
    struct Case {
        std::string query;
        Refusal refusal;
    };
    const std::vector<Case> cases = {
        {"", Refusal::kMalformed},
        {"abc", Refusal::kMalformed},
        {"abc&250", Refusal::kMalformed},
        {"abc&250&" + good + "&1", Refusal::kMalformed},
        {"&250&" + good, Refusal::kMalformed},
        {"abc&&" + good, Refusal::kMalformed},
        {"abc&250&", Refusal::kMalformed},
        {"abc&25x&" + good, Refusal::kMalformed},
        {"abc&+250&" + good, Refusal::kMalformed},
        {"abc&250&0x1", Refusal::kMalformed},
        {"abc&-&" + good, Refusal::kMalformed},
        {"abc& 250&" + good, Refusal::kMalformed},
        {"a%62c&250&" + good, Refusal::kBadNickname},
        {"ab%00&250&" + good, Refusal::kBadNickname},
        {"<script>&250&" + good, Refusal::kBadNickname},
        {"a\"b&250&" + good, Refusal::kBadNickname},
        {"\xC3\xA9t\xC3\xA9&250&" + good, Refusal::kBadNickname},
        {"\xFF\xFE&250&" + good, Refusal::kBadNickname},
        {std::string(41, 'a') + "&250&" + good, Refusal::kBadNickname},
        {"abc&-1&" + good, Refusal::kScoreOutOfRange},
        {"abc&1001&" + good, Refusal::kScoreOutOfRange},
        {"abc&2147483648&" + good, Refusal::kScoreOutOfRange},
        {"abc&" + std::string(400, '9') + "&" + good, Refusal::kScoreOutOfRange},
        {"abc&250&" + std::to_string(std::stoi(good) + 1), Refusal::kWrongCheck},
        {"abc&250&-" + good, Refusal::kWrongCheck},
        {"abc&250&" + std::string(400, '9'), Refusal::kWrongCheck},
    };
    for (const Case& c : cases) {
        const SubmissionDecision decision = DecideSubmission(c.query, rules);
        EXPECT_FALSE(decision.submission) << c.query;
        EXPECT_EQ(decision.refusal, c.refusal) << c.query;
    }
    // The check number counts characters, not their case: another case of the same length
    // passes with the same value.
    EXPECT_TRUE(DecideSubmission("ABC&250&" + good, rules).submission);
    EXPECT_EQ(RefusalStatus(Refusal::kMalformed), 400);
    EXPECT_EQ(RefusalStatus(Refusal::kBadNickname), 422);
    EXPECT_EQ(RefusalStatus(Refusal::kScoreOutOfRange), 422);
    EXPECT_EQ(RefusalStatus(Refusal::kWrongCheck), 422);
}

TEST(RanksTest, CompetitionRanksWithTiesByEarlierDate) {
    std::vector<ScoreEntry> rows = {
        {"late", 200, 50}, {"top", 300, 10}, {"early", 200, 20}, {"last", 100, 5}};
    std::sort(rows.begin(), rows.end(), ShownBefore);
    AssignCompetitionRanks(rows);
    std::vector<std::pair<std::string, std::int64_t>> seen;
    for (const ScoreEntry& row : rows) {
        seen.emplace_back(row.nickname, row.rank);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::int64_t>>{
                        {"top", 1}, {"early", 2}, {"late", 2}, {"last", 4}}));
}

TEST(TablePageTest, MarksThePlayerAndEscapesEveryValue) {
    TablePage page;
    page.top = {{"abc", 250, 1'797'588'000, 1}, {"x<y>", 10, 0, 2}};
    page.player = page.top[0];
    page.message = "Score <enregistré> & \"gardé\"";
    const std::string html = RenderTablePage(page);
    EXPECT_NE(html.find("<html lang=\"fr\">"), std::string::npos);
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(html.find("<th scope=\"col\">Rang</th>"), std::string::npos);
    EXPECT_NE(html.find("<tr class=\"toi\"><td>1</td><th scope=\"row\">abc <strong>(toi)"),
              std::string::npos);
    EXPECT_NE(html.find("x&lt;y&gt;"), std::string::npos);
    EXPECT_NE(html.find("Score &lt;enregistré&gt; &amp; &quot;gardé&quot;"), std::string::npos);
    EXPECT_NE(html.find("datetime=\"2026-12-18T10:00:00Z\">18/12/2026 10:00"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("plus-bas"), std::string::npos);

    // A player below the top is shown under it with their rank.
    page.player = ScoreEntry{"far", 1, 0, 57};
    const std::string below = RenderTablePage(page);
    EXPECT_NE(below.find("<tbody class=\"plus-bas\">\n<tr class=\"toi\"><td>57</td>"),
              std::string::npos);
    EXPECT_EQ(EscapeHtml("'&"), "&#39;&amp;");
    EXPECT_NE(RenderTablePage({}).find("Aucun score pour l'instant."), std::string::npos);
}

TEST(MessagesTest, SayWhatHappenedInFrench) {
    SubmitResult result;
    result.row = {"abc", 250, 0, 1};
    EXPECT_EQ(OutcomeLine(result, 250), "Score enregistré : 250. Ton rang : 1er.");
    result.outcome = SubmitOutcome::kNewBest;
    result.previousBest = 100;
    result.row.rank = 3;
    EXPECT_EQ(OutcomeLine(result, 250),
              "Nouveau meilleur score : 250 (le précédent était 100). Ton rang : 3e.");
    result.outcome = SubmitOutcome::kBestKept;
    result.previousBest = 250;
    EXPECT_EQ(OutcomeLine(result, 90),
              "Meilleur score gardé : 250 ; ce score de 90 ne le dépasse pas. Ton rang : 3e.");
    SubmissionRules rules;
    rules.maxScore = 5000;
    EXPECT_NE(RefusalLine(Refusal::kScoreOutOfRange, rules).find("de 0 à 5000"), std::string::npos);
}

TEST(TableJsonTest, WritesEntriesAndReadsBackTheExport) {
    const std::vector<ScoreEntry> rows = {{"abc", 250, 1'797'588'000, 1}};
    EXPECT_EQ(RenderTableJson(rows),
              "{\"entries\":[{\"rank\":1,\"nickname\":\"abc\",\"score\":250,"
              "\"date\":\"2026-12-18T10:00:00Z\"}]}\n");
    TableExport table{{{"abc", 250, 1'797'588'000, 1}, {"Zed", kGameMaxScore, 0, 2}}, {"bad"}};
    std::string error;
    const auto read = ParseTableExport(RenderTableExport(table), error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->entries.size(), 2u);
    EXPECT_EQ(read->entries[1].nickname, "Zed");
    EXPECT_EQ(read->entries[1].score, kGameMaxScore);
    EXPECT_EQ(read->entries[0].reachedAt, 1'797'588'000);
    EXPECT_EQ(read->banned, std::vector<std::string>{"bad"});
}

TEST(TableJsonTest, RefusesWhatExportNeverWrites) {
    const std::string entry = R"({"nickname":"abc","score":1,"date":"2026-12-18T10:00:00Z"})";
    for (const std::string& text : std::vector<std::string>{
             "", "[]", "{}", "{\"entries\":{}}", "{\"entries\":[1]}", "{\"entries\":[" + entry,
             R"({"entries":[{"nickname":"a b","score":1,"date":"2026-12-18T10:00:00Z"}]})",
             R"({"entries":[{"nickname":"abc","score":-1,"date":"2026-12-18T10:00:00Z"}]})",
             R"({"entries":[{"nickname":"abc","score":2147483648,"date":"2026-12-18T10:00:00Z"}]})",
             R"({"entries":[{"nickname":"abc","score":1.5,"date":"2026-12-18T10:00:00Z"}]})",
             R"({"entries":[{"nickname":"abc","score":1,"date":"2026-06-31T10:00:00Z"}]})",
             R"({"entries":[{"nickname":"abc","score":1,"date":"2026-12-18 10:00:00"}]})",
             "{\"entries\":[" + entry + "],\"banned\":[\"<x>\"]}"}) {
        std::string error;
        EXPECT_FALSE(ParseTableExport(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(RateLimiterTest, CountsPerAddressOverAMinute) {
    SubmissionRateLimiter limiter(2);
    EXPECT_EQ(limiter.Admit("a", 0), 0);
    EXPECT_EQ(limiter.Admit("a", 1000), 0);
    EXPECT_EQ(limiter.Admit("a", 1500), 59);  // the first leaves the window at 60 000 ms
    EXPECT_EQ(limiter.Admit("b", 1500), 0);
    EXPECT_EQ(limiter.Admit("a", 60'000), 0);
    // A minute later, idle addresses are forgotten.
    limiter.Admit("c", 200'000);
    EXPECT_EQ(limiter.TrackedClients(), 1u);
    SubmissionRateLimiter open(0);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(open.Admit("a", 0), 0);
    }
}
