#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "store/score_store.h"

namespace vantu_scores {

// What a submission's page needs once its transaction has committed; no result when the store
// did not answer.
struct SubmissionAnswer {
    std::optional<SubmitResult> result;
    std::vector<ScoreEntry> top;
};

// The thread that owns the store, so that the network thread never waits on a disk or a
// database. Submissions waiting together are written in one transaction (one commit, one
// flush to disk) and each is answered after it.
class StoreWorker {
  public:
    explicit StoreWorker(std::unique_ptr<ScoreStore> store);
    ~StoreWorker();
    StoreWorker(const StoreWorker&) = delete;
    StoreWorker& operator=(const StoreWorker&) = delete;

    // `done` runs on the worker's thread.
    void Submit(Submission submission, std::function<void(SubmissionAnswer)> done);
    // Runs `job` on the worker's thread with the store.
    void Run(std::function<void(ScoreStore&)> job);

  private:
    struct PendingSubmission {
        Submission submission;
        std::function<void(SubmissionAnswer)> done;
    };
    void Loop();
    void WriteBatch(std::vector<PendingSubmission>& batch);

    std::unique_ptr<ScoreStore> store_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<PendingSubmission> submissions_;
    std::deque<std::function<void(ScoreStore&)>> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace vantu_scores
