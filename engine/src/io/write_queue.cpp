#include "io/write_queue.h"

#include <unistd.h>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "petal/atomic_write.h"
#include "petal/log.h"

namespace petal::detail {
namespace {
constexpr const char* kTag = "petal.files";
}

struct WriteQueue::Job {
    std::string path;
    LaterWrite write;
    // Set by the writer, under the queue's mutex once finished.
    bool finished = false;
    LaterWriteOutcome outcome;
    std::vector<uint8_t> bytes;
    std::vector<LogLine> lines;

    void run() {
        lines = captureLog([this] {
            std::vector<uint8_t> made = write.make ? write.make() : std::vector<uint8_t>{};
            outcome.written = !made.empty() && writeFileAtomic(path, made);
            if (outcome.written) {
                bytes = std::move(made);
                return;
            }
            if (!write.removeEarlierOnFailure) {
                return;
            }
            if (::unlink(path.c_str()) == 0) {
                outcome.earlierRemoved = true;
            } else if (errno != ENOENT) {
                logWarning(kTag, "cannot remove %s: %s", path.c_str(), std::strerror(errno));
            }
        });
        write.make = nullptr;  // what it held (the pixels) goes now, not when collected
    }
};

WriteQueue::~WriteQueue() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (writer_.joinable()) {
        writer_.join();
    }
}

void WriteQueue::add(std::string path, LaterWrite write) {
    if (handedOver_.size() >= kMostPending) {
        collectFirst(handedOver_.size() - kMostPending + 1);
    }
    auto job = std::make_shared<Job>();
    job->path = std::move(path);
    job->write = std::move(write);
    handedOver_.push_back(job);
    {
        const std::lock_guard lock(mutex_);
        toRun_.push_back(std::move(job));
        if (!writer_.joinable()) {
            writer_ = std::thread([this] { work(); });
        }
    }
    changed_.notify_all();
}

bool WriteQueue::isPending(const std::string& path) const {
    for (const std::shared_ptr<Job>& job : handedOver_) {
        if (job->path == path) {
            return true;
        }
    }
    return false;
}

void WriteQueue::waitFor(const std::string& path) {
    for (size_t last = handedOver_.size(); last > 0; --last) {
        if (handedOver_[last - 1]->path == path) {
            collectFirst(last);
            return;
        }
    }
}

void WriteQueue::finishAll() {
    collectFirst(handedOver_.size());
}

// The job leaves the queue before its lines and its callback, which may read files again.
void WriteQueue::collectFirst(size_t count) {
    for (size_t i = 0; i < count && !handedOver_.empty(); ++i) {
        const std::shared_ptr<Job> job = std::move(handedOver_.front());
        handedOver_.pop_front();
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&job] { return job->finished; });
        }
        replayLog(job->lines);
        if (job->write.done) {
            job->write.done(job->outcome, job->bytes);
        }
    }
}

void WriteQueue::work() {
#if defined(__linux__)
    // Idle priority: the writer (and the encoder's helpers it starts, which inherit it) takes
    // only the time the frames leave, so that a screen change's first frames do not share their
    // cores with it; a caller that waits for a write leaves it a core.
    const sched_param idle{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
#endif
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || !toRun_.empty(); });
            if (toRun_.empty()) {
                return;  // stopping, with every write done
            }
            job = std::move(toRun_.front());
            toRun_.pop_front();
        }
        job->run();
        {
            const std::lock_guard lock(mutex_);
            job->finished = true;
        }
        changed_.notify_all();
    }
}

}  // namespace petal::detail
