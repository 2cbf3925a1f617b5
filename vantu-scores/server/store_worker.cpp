/*
 * Runs store work on one thread per connection, all fed from two queues under one mutex:
 * submissions, taken in batches, and single jobs. Each thread sleeps until there is work or the
 * worker is stopping, takes its share under the lock and runs it with the lock released, so
 * callers can go on queueing. Callbacks run on these threads and must pass their results on
 * themselves.
 */
#include "server/store_worker.h"

#include <chrono>

#include "core/table_page.h"

namespace vantu_scores {
namespace {

// Large enough to share a commit among everything that arrives while one is flushed.
constexpr std::size_t kMaxBatch = 512;

std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

StoreWorker::StoreWorker(std::vector<std::unique_ptr<ScoreStore>> connections)
    : connections_(std::move(connections)) {
    // Threads start in the body, once all members are built, because Loop uses the mutex and
    // queues at once.
    for (const auto& connection : connections_) {
        threads_.emplace_back([this, store = connection.get()] { Loop(*store); });
    }
}

StoreWorker::~StoreWorker() {
    {
        const std::lock_guard lock(mutex_);
        // Set under the mutex so that a thread about to sleep cannot miss the change and leave
        // join() waiting.
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

void StoreWorker::Submit(Submission submission, std::function<void(SubmissionAnswer)> done) {
    {
        const std::lock_guard lock(mutex_);
        submissions_.push_back({std::move(submission), std::move(done)});
    }
    wake_.notify_one();
}

void StoreWorker::Run(std::function<void(ScoreStore&)> job) {
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void StoreWorker::Loop(ScoreStore& store) {
    for (;;) {
        std::vector<PendingSubmission> batch;
        std::function<void(ScoreStore&)> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !submissions_.empty() || !jobs_.empty(); });
            // Submissions go before jobs. With 600 waiting, one thread takes 512 and leaves 88 for
            // the next free one.
            if (!submissions_.empty()) {
                const std::size_t count = std::min(submissions_.size(), kMaxBatch);
                batch.assign(std::make_move_iterator(submissions_.begin()),
                             std::make_move_iterator(submissions_.begin() + count));
                submissions_.erase(submissions_.begin(), submissions_.begin() + count);
            } else if (!jobs_.empty()) {
                job = std::move(jobs_.front());
                jobs_.pop_front();
            } else {
                // Reached only when stopping with both queues empty, so work queued before
                // destruction is still done.
                return;
            }
        }
        if (!batch.empty()) {
            WriteBatch(store, batch);
        } else {
            job(store);
        }
    }
}

void StoreWorker::WriteBatch(ScoreStore& store, std::vector<PendingSubmission>& batch) {
    std::vector<Submission> submissions;
    submissions.reserve(batch.size());
    for (const PendingSubmission& pending : batch) {
        submissions.push_back(pending.submission);
    }
    std::vector<SubmitResult> results;
    std::vector<ScoreEntry> top;
    try {
        results = store.Submit(submissions, NowSeconds());
    } catch (const StoreUnavailable&) {
        // The batch shares one transaction, so when it fails every submission in it gets an answer
        // without a result.
        for (PendingSubmission& pending : batch) {
            pending.done({});
        }
        return;
    }
    // The submissions are committed; a table that cannot be read now still lets each page say
    // what happened.
    try {
        top = store.Top(kTableRows);
    } catch (const StoreUnavailable&) {
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
        // Pairs by position: the store must return one result per submission, in the order given.
        batch[i].done({results[i], top});
    }
}

}  // namespace vantu_scores
