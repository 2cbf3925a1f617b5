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

// The threads that own the store's connections, so that the network thread never waits on a
// disk or a database: one per connection, taking work from one queue. Submissions waiting
// together are written in one transaction (one commit, one flush to disk) and each is answered
// after it.
class StoreWorker {
  public:
    explicit StoreWorker(std::vector<std::unique_ptr<ScoreStore>> connections);
    ~StoreWorker();
    StoreWorker(const StoreWorker&) = delete;
    StoreWorker& operator=(const StoreWorker&) = delete;

    // `done` runs on a worker thread.
    void Submit(Submission submission, std::function<void(SubmissionAnswer)> done);
    // Runs `job` on a worker thread with its connection to the store.
    void Run(std::function<void(ScoreStore&)> job);

  private:
    struct PendingSubmission {
        Submission submission;
        std::function<void(SubmissionAnswer)> done;
    };
    void Loop(ScoreStore& store);
    static void WriteBatch(ScoreStore& store, std::vector<PendingSubmission>& batch);

    std::vector<std::unique_ptr<ScoreStore>> connections_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<PendingSubmission> submissions_;
    std::deque<std::function<void(ScoreStore&)>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace vantu_scores
