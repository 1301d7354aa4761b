/*
 * Measures frame time in two ways: a fixed step per frame, or the steady clock's real time, capped
 * per frame.
 */
#include "petal/clock.h"

#include <algorithm>

#include "petal/log.h"

namespace petal {

FixedClock::FixedClock(int framesPerSecond) : framesPerSecond_(framesPerSecond) {
    if (framesPerSecond < 1 || framesPerSecond > 1000) {
        logWarning("petal.clock", "FixedClock: %d frames per second is out of range, using %d",
                   framesPerSecond, kDefaultFramesPerSecond);
        framesPerSecond_ = kDefaultFramesPerSecond;
    }
}

double FixedClock::advance() {
    ++frames_;
    return step();
}

// Divides the frame count rather than summing steps, so rounding does not build up over a long
// run.
double FixedClock::elapsed() const {
    return static_cast<double>(frames_) / framesPerSecond_;
}

double RealTimeClock::advance() {
    const auto now = std::chrono::steady_clock::now();
    double seconds = 0.0;
    // The first call has no earlier reading to subtract, so it yields 0.
    if (started_) {
        seconds = std::chrono::duration<double>(now - last_).count();
        seconds = std::clamp(seconds, 0.0, kMaxFrameSeconds);
    }
    started_ = true;
    last_ = now;
    elapsed_ += seconds;
    return seconds;
}

}  // namespace petal
