// petal/clock.h - the source of frame time, injected into the director.
//
// The director asks its clock once per animated frame how long that frame was. Two clocks exist:
// `FixedClock` advances by the same step every frame (1/60 s by default), so tests and the
// headless runner can say "after 3.5 s" and mean exactly 210 frames; `RealTimeClock` measures
// the monotonic wall clock for the desktop runner. Clocks do not sleep or pace the loop; the
// runner does that.
#pragma once

#include <chrono>
#include <cstdint>

namespace petal {

class Clock {
  public:
    virtual ~Clock() = default;
    /// Moves to the next frame; returns its length in seconds (finite, >= 0).
    virtual double advance() = 0;
    /// Sum of every length advance() has returned, in seconds.
    virtual double elapsed() const = 0;
    /// Forgets the time since the last advance (the loop was stopped); the next frame measures
    /// from now. A fixed clock has nothing to forget.
    virtual void resync() {}
};

/// Advances by 1 / framesPerSecond each frame; elapsed() is frames / framesPerSecond, computed
/// from the frame count so it never drifts.
class FixedClock : public Clock {
  public:
    /// Frames per second of a clock built without an argument.
    static constexpr int kDefaultFramesPerSecond = 60;
    /// `framesPerSecond` outside 1..1000 is replaced by the default (logged).
    explicit FixedClock(int framesPerSecond = kDefaultFramesPerSecond);

    double advance() override;
    double elapsed() const override;
    /// The fixed frame length, in seconds.
    double step() const { return 1.0 / framesPerSecond_; }
    /// Frames advanced so far.
    uint64_t frames() const { return frames_; }

  private:
    int framesPerSecond_;
    uint64_t frames_ = 0;
};

/// Measures std::chrono::steady_clock. The first frame lasts 0 s; a frame longer than
/// kMaxFrameSeconds (a debugger stop, a stalled machine) counts as kMaxFrameSeconds, so timers
/// and actions never leap.
class RealTimeClock : public Clock {
  public:
    /// Longest frame length reported, in seconds.
    static constexpr double kMaxFrameSeconds = 0.25;

    double advance() override;
    double elapsed() const override { return elapsed_; }
    void resync() override { started_ = false; }

  private:
    std::chrono::steady_clock::time_point last_;
    bool started_ = false;
    double elapsed_ = 0.0;
};

}  // namespace petal
