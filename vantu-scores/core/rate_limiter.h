#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

namespace vantu_scores {

// At most `perMinute` submissions from one client address in any 60 seconds; 0 admits all.
// Times are milliseconds of a steady clock, given by the caller.
class SubmissionRateLimiter {
  public:
    explicit SubmissionRateLimiter(int perMinute) : perMinute_(perMinute) {}

    // 0 when the submission is admitted (and counted); otherwise the whole seconds to wait
    // before the next one is.
    std::int64_t Admit(const std::string& client, std::int64_t nowMs);

    std::size_t TrackedClients() const { return recent_.size(); }

  private:
    void ForgetIdleClients(std::int64_t nowMs);

    int perMinute_;
    std::unordered_map<std::string, std::deque<std::int64_t>> recent_;
    std::int64_t lastSweepMs_ = 0;
};

}  // namespace vantu_scores
