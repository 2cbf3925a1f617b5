#pragma once

#include <string>
#include <string_view>

namespace vantu_scores {

// One line per request on standard error: time (UTC), client address, status, and the path
// without its query, which may carry a nickname.
void LogRequest(const std::string& client, unsigned status, std::string_view target);

}  // namespace vantu_scores
