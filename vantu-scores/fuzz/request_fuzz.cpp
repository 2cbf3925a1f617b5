// Reads random bytes as the query of a submission address and, past a first NUL byte, as an
// exported table: an accepted submission must follow the game's rules and be accepted again
// when written back as the game writes it; the page built around any text never carries its
// markup; an accepted table must read back the same after writing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/nickname.h"
#include "core/submission.h"
#include "core/table_json.h"
#include "core/table_page.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantu_scores;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string_view query = input.substr(0, nul);

    SubmissionRules rules;
    rules.maxScore = 100'000;
    const SubmissionDecision decision = DecideSubmission(query, rules);
    if (decision.submission) {
        const Submission& s = *decision.submission;
        FuzzCheck(vantu::IsValidNickname(s.nickname), "an accepted nickname follows the rule");
        FuzzCheck(s.score >= 0 && s.score <= rules.maxScore, "an accepted score is in range");
        const std::string again =
            s.nickname + "&" + std::to_string(s.score) + "&" +
            std::to_string(vantu::ScoreCheckNumber(s.nickname, s.score, rules.check));
        const SubmissionDecision second = DecideSubmission(again, rules);
        FuzzCheck(second.submission && second.submission->nickname == s.nickname &&
                      second.submission->score == s.score,
                  "the game's own address for an accepted submission is accepted the same");
    } else {
        const int status = RefusalStatus(decision.refusal);
        FuzzCheck(status == 400 || status == 422, "a refusal is a 400 or a 422");
    }

    TablePage page;
    page.message = std::string(query);
    page.top.push_back({std::string(query), 1, 0, 1});
    const std::string html = RenderTablePage(page);
    const std::string escaped = EscapeHtml(query);
    FuzzCheck(escaped.find_first_of("<>\"'") == std::string::npos,
              "escaped text holds no markup character");
    FuzzCheck(html.find(escaped) != std::string::npos, "the page shows the text escaped");

    if (nul != std::string_view::npos) {
        std::string error;
        const auto table = ParseTableExport(input.substr(nul + 1), error);
        if (table) {
            const auto back = ParseTableExport(RenderTableExport(*table), error);
            FuzzCheck(back && back->entries.size() == table->entries.size() &&
                          back->banned == table->banned,
                      "an accepted table reads back whole");
            for (std::size_t i = 0; i < table->entries.size(); ++i) {
                FuzzCheck(back->entries[i].nickname == table->entries[i].nickname &&
                              back->entries[i].score == table->entries[i].score &&
                              back->entries[i].reachedAt == table->entries[i].reachedAt,
                          "every row reads back the same");
            }
        } else {
            FuzzCheck(!error.empty(), "a refused table says why");
        }
    }
    return 0;
}
