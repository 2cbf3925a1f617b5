#pragma once

#include <cstdint>
#include <string>

#include "core/submission.h"
#include "core/submit_result.h"

namespace vantu_scores {

// The French line shown above the table after a submission.
std::string OutcomeLine(const SubmitResult& result, std::int32_t submittedScore);

// The French line that says why a submission was refused.
std::string RefusalLine(Refusal refusal, const SubmissionRules& rules);

// The French lines of a busy server and of a store that does not answer.
std::string TooManySubmissionsLine(std::int64_t retryAfterSeconds);
std::string StoreUnavailableLine();

}  // namespace vantu_scores
