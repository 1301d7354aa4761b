// Internal: file writes done on one writer thread and collected, in the order they were handed
// over, on the thread that handed them over (the one that runs the director).
//
// The writer makes each write's bytes and replaces its file atomically (petal/atomic_write.h),
// its log lines captured (petal/log.h: captureLog). Nothing of a write reaches the log or its
// caller until it is collected: by waitFor (every write up to the last one of a path), by
// finishAll, or by a hand-over that finds kMostPending still uncollected (the oldest goes
// first). So when its lines come out depends only on what the calling thread does, never on how
// fast the writer is. Writes run one at a time in the order handed over: of several writes of a
// path the last one wins. The writer runs at idle priority where the system has one.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "petal/file_utils.h"

namespace petal::detail {

class WriteQueue {
  public:
    /// Writes handed over and not yet collected, at the most, before a hand-over waits.
    static constexpr size_t kMostPending = 4;

    WriteQueue() = default;
    /// Waits for the writes still to run; those not collected are dropped (lines and all).
    ~WriteQueue();
    WriteQueue(const WriteQueue&) = delete;
    WriteQueue& operator=(const WriteQueue&) = delete;

    /// Hands `write` of the file at full path `path` to the writer thread (started on first use).
    void add(std::string path, LaterWrite write);
    /// True when a write of `path` is handed over and not yet collected.
    bool isPending(const std::string& path) const;
    /// Collects every write up to the last one of `path` handed over, waiting for each.
    void waitFor(const std::string& path);
    /// Collects every write handed over, waiting for each.
    void finishAll();

  private:
    struct Job;

    void collectFirst(size_t count);
    void work();

    std::deque<std::shared_ptr<Job>> handedOver_;  // not yet collected, oldest first

    std::mutex mutex_;  // guards what follows and each job's results
    std::condition_variable changed_;
    std::deque<std::shared_ptr<Job>> toRun_;
    bool stopping_ = false;
    std::thread writer_;
};

}  // namespace petal::detail
