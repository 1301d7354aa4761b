/*
 * Decodes PNGs and prepares pixels for upload on a few worker threads, with waiting threads
 * helping out. decodeLater() and prepareLater() queue a job; the first thread to call its run(), a
 * worker or one inside wait(), does the work, and the result stays in the job. The queue and each
 * job have separate locks, and neither is held while a picture is decoded.
 */
#include "render/picture_jobs.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "core/parallel_tasks.h"
#include "petal/png_codec.h"
#include "render/pixel_ops.h"

namespace petal {

// taken_ goes true once and picks the single thread that may touch bytes_ and pixels_ without the
// lock; done_ then publishes picture_, which is not written again. That is why picture() can
// return a reference, valid for as long as the job lives.
class PictureJob {
  public:
    explicit PictureJob(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    PictureJob(Image pixels, bool flatten)
        : pixels_(std::move(pixels)), decoded_(true), flatten_(flatten) {}

    // Decodes unless another thread has taken the job; true when this call ran it.
    bool run() {
        {
            const std::lock_guard lock(mutex_);
            if (taken_) {
                return false;
            }
            taken_ = true;
        }
        std::string error;
        Image pixels = decoded_ ? std::move(pixels_) : decodePngQuietly(bytes_, error);
        if (flatten_) {
            pixels = pixel_ops::flattenedOntoBlack(pixels);
        }
        DecodedPicture picture = picture_jobs::prepare(std::move(pixels));
        picture.error = std::move(error);
        {
            const std::lock_guard lock(mutex_);
            picture_ = std::move(picture);
            done_ = true;
            bytes_ = {};
        }
        // More than one thread may be waiting for the same job, so all are woken.
        finished_.notify_all();
        return true;
    }

    const DecodedPicture& picture() {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [this] { return done_; });
        return picture_;
    }

    bool isDone() {
        const std::lock_guard lock(mutex_);
        return done_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable finished_;
    bool taken_ = false;
    bool done_ = false;
    std::vector<uint8_t> bytes_;
    Image pixels_;  // given decoded already
    bool decoded_ = false;
    bool flatten_ = false;  // pixels_ as an RGB file keeps them
    DecodedPicture picture_;
};

namespace {

// Workers taking jobs in the order they came; stopped and joined when the process ends.
class Workers {
  public:
    Workers() {
        // One core is left for the thread that asks for pictures: 1 usable core gives no workers,
        // 4 give 3, and 8 give the maximum of 4.
        const int count = std::clamp(parallel_tasks::usableCores() - 1, 0, kMostWorkers);
        for (int i = 0; i < count; ++i) {
            threads_.emplace_back([this] { work(); });
        }
    }
    // Workers finish the job in hand, but jobs still queued are dropped without being run.
    ~Workers() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& thread : threads_) {
            thread.join();
        }
    }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    // Runs `job` here if no worker has taken it, else the jobs still queued meanwhile, so that
    // a thread that waits decodes too; then waits for it.
    const DecodedPicture& finish(const std::shared_ptr<PictureJob>& job) {
        // A job run here may still sit in the queue; whoever takes it out later gets false from
        // run() and moves on. When run() is false here, another thread has the job, so this one
        // works through the queue until the job is done or the queue is empty, then blocks in
        // picture().
        if (!job->run()) {
            while (!job->isDone()) {
                std::shared_ptr<PictureJob> other = takeQueued();
                if (other == nullptr) {
                    break;
                }
                other->run();
            }
        }
        return job->picture();
    }

    void add(std::shared_ptr<PictureJob> job) {
        if (threads_.empty()) {
            return;  // run by wait()
        }
        {
            const std::lock_guard lock(mutex_);
            queue_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

  private:
    static constexpr int kMostWorkers = 4;

    std::shared_ptr<PictureJob> takeQueued() {
        const std::lock_guard lock(mutex_);
        if (queue_.empty()) {
            return nullptr;
        }
        std::shared_ptr<PictureJob> job = std::move(queue_.front());
        queue_.pop_front();
        return job;
    }

    void work() {
        for (;;) {
            std::shared_ptr<PictureJob> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                // Tested before the queue is, so stopping wins over remaining work.
                if (stopping_) {
                    return;
                }
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            job->run();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<PictureJob>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

Workers& workers() {
    static Workers pool;
    return pool;
}

}  // namespace

namespace picture_jobs {

std::atomic<int64_t>& decodes() {
    static std::atomic<int64_t> count{0};
    return count;
}

std::shared_ptr<PictureJob> decodeLater(std::vector<uint8_t> bytes) {
    // Counts when the decode is queued, not when it runs; prepareLater() has nothing to decode and
    // leaves the count alone.
    ++decodes();
    auto job = std::make_shared<PictureJob>(std::move(bytes));
    workers().add(job);
    return job;
}

std::shared_ptr<PictureJob> prepareLater(Image pixels, PngFormat savedAs) {
    auto job = std::make_shared<PictureJob>(std::move(pixels), savedAs == PngFormat::Rgb);
    workers().add(job);
    return job;
}

int64_t decodesStarted() {
    return decodes();
}

const DecodedPicture& wait(const std::shared_ptr<PictureJob>& job) {
    return workers().finish(job);
}

// Never blocks or runs the job. With no worker threads it stays false until someone calls wait(),
// so polling alone would not finish.
bool isDone(const std::shared_ptr<PictureJob>& job) {
    return job->isDone();
}

DecodedPicture prepare(Image pixels) {
    DecodedPicture picture;
    if (pixels.isEmpty()) {
        return picture;
    }
    // The opaque rectangles are read from the pixels as given, before premultiply() rewrites them
    // in place. A fully opaque picture needs no content scan: at 64 x 32 its rectangle is simply
    // {0, 0, 64, 32}. The pixels are moved out last because the steps above still read them.
    picture.opaqueRects = pixel_ops::opaqueRects(pixels, 1, Texture::kSmallestOpaqueRect);
    picture.opaque = pixel_ops::premultiply(pixels);
    picture.contentRect = picture.opaque ? Texture::TexelRect{0, 0, pixels.width(), pixels.height()}
                                         : pixel_ops::contentRect(pixels);
    picture.pixels = std::move(pixels);
    return picture;
}

}  // namespace picture_jobs
}  // namespace petal
