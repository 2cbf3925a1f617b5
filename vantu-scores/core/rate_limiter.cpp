#include "core/rate_limiter.h"

#include <iterator>

namespace vantu_scores {
namespace {

constexpr std::int64_t kWindowMs = 60'000;

}  // namespace

std::int64_t SubmissionRateLimiter::Admit(const std::string& client, std::int64_t nowMs) {
    if (perMinute_ <= 0) {
        return 0;
    }
    ForgetIdleClients(nowMs);
    std::deque<std::int64_t>& times = recent_[client];
    while (!times.empty() && times.front() <= nowMs - kWindowMs) {
        times.pop_front();
    }
    if (times.size() >= static_cast<std::size_t>(perMinute_)) {
        const std::int64_t waitMs = times.front() + kWindowMs - nowMs;
        return (waitMs + 999) / 1000;
    }
    times.push_back(nowMs);
    return 0;
}

// Addresses seen once are not kept for ever: every minute the ones without a submission in the
// last minute are dropped, so memory follows the clients of the last minute only.
void SubmissionRateLimiter::ForgetIdleClients(std::int64_t nowMs) {
    if (nowMs - lastSweepMs_ < kWindowMs) {
        return;
    }
    lastSweepMs_ = nowMs;
    for (auto it = recent_.begin(); it != recent_.end();) {
        it = (it->second.empty() || it->second.back() <= nowMs - kWindowMs) ? recent_.erase(it)
                                                                            : std::next(it);
    }
}

}  // namespace vantu_scores
