// petal/director.h - the frame loop: scenes, the view, the clock, input and drawing.
//
// One director owns the loop. Each call of mainLoopStep() is one frame, in this order (first,
// while the last frame has been shown and nothing is drawn yet, the renderer settles its
// textures' sampling: renderer.h, "Sampling"):
//   1. dispatch the input queued since the last frame (touches, then keys, in arrival order);
//   2. advance the scheduler (per-frame updates and timers), then the actions, by the clock's
//      frame length;
//   3. build the scene asked for by replaceSceneNextFrame in an earlier frame step, if any, and
//      apply a pending scene change;
//   4. when a renderer is attached, one renderer frame: clear it to opaque black (with or
//      without a scene) and draw the running scene; the frame shows the view's design size
//      (the units touches are converted to);
//   5. unless the scene changed at step 3 or the frame has taken kIdleBudget already, run the
//      idle tasks queued so far, oldest first, until that budget is spent (runWhenIdle);
//   6. drain the autorelease pool;
//   7. when the running scene changed at step 3, give the memory freed with the old scene back
//      to the system (petal/memory_release.h), which the director also sets up at creation to
//      map large buffers on their own.
// Scene changes asked for by replaceScene, pushScene and popScene are recorded at once (the
// scene stack changes) but take effect only at step 3 of the current frame step, or of the next
// one when asked between frames, so the rest of a handler still runs on the old scene and the
// replaced scene is released only then. runWithScene outside a frame takes effect at once.
//
// A replaced or popped scene leaves the running tree and is cleaned up (its actions and timers
// stop). A pushed-over scene only leaves the running tree: it is kept as it was, its timers and
// actions paused and its layers unregistered from input, until a pop brings it back.
//
// Stopped animation (stopAnimation, the app in the background): frames run no timers, no actions
// and no drawing and change no scene; input queued before the stop and input arriving while
// stopped are dropped, and touches still down are cancelled on the first frame after the restart.
// While a transition runs, input is dropped as well (touches down are cancelled when it starts),
// and so is input from a call of replaceSceneNextFrame until the scene it asked for is built.
//
// Touches are queued in view pixels (top-left origin) and converted to design units by the view
// when queued.
//
// Idle tasks are work a coming screen will want done, run ahead on frames with time to spare
// (decoding that screen's pictures while the child looks at this one). They change nothing a
// person could see. A scene change drops the tasks queued before its frame: they were meant for
// what the old scene led to. Tasks queued while the frame builds the new scene stay.
//
// Not thread-safe: every call comes from the thread that runs the loop.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "petal/clock.h"
#include "petal/frame_stats.h"
#include "petal/ref_ptr.h"
#include "petal/touch.h"
#include "petal/touch_dispatcher.h"
#include "petal/view.h"

namespace petal {

class Renderer;
class Scene;

/// One finger of a host event, in view pixels from the frame's top-left corner.
struct TouchPoint {
    int id = 0;
    Vec2 viewPoint;
};

class Director {
  public:
    /// Most input events waiting for the next frame; later ones are dropped (logged).
    static constexpr size_t kMaxQueuedEvents = 1024;

    /// The one director of the process (never destroyed).
    static Director& shared();

    // ---- Scenes ----------------------------------------------------------------------------

    /// Runs the first scene. False (logged) when null, parented or when a scene exists already.
    bool runWithScene(Scene* scene);
    /// Replaces the running scene (the top of the stack) by `scene`; with no scene yet, runs it.
    /// False (logged) when null, parented or already on the stack.
    bool replaceScene(Scene* scene);
    /// Suspends the running scene and runs `scene` over it; with no scene yet, runs it.
    bool pushScene(Scene* scene);
    /// Ends the running scene and resumes the one below; false (logged) when there is none below.
    bool popScene();
    /// Replaces the running scene by the one `make` builds at step 3 of the next frame step (or,
    /// asked between frames, of the first one), as replaceScene would; a null or refused scene
    /// leaves the running one. Until then the running scene takes no input (it is dropped) but
    /// is drawn, and its timers and actions run. For a screen whose leaving does heavy work of
    /// its own, such as reading back a photograph of itself: the next screen is then built and
    /// first drawn in a frame of its own. A later call replaces a waiting `make`; a replaceScene,
    /// pushScene or popScene that is not refused drops it, being asked for last. An empty `make`
    /// is ignored.
    void replaceSceneNextFrame(std::function<Scene*()> make);
    /// True from replaceSceneNextFrame until its scene is built (or the call is dropped).
    bool isSceneWaiting() const { return static_cast<bool>(waitingScene_); }
    /// The scene being run now (a transition while one plays), or null.
    Scene* runningScene() const { return running_.get(); }
    /// The scene that will be running after the next scene change (the top of the stack).
    Scene* nextScene() const;
    /// Scenes on the stack: the top one plus the suspended ones below it.
    size_t sceneCount() const { return stack_.size(); }

    // ---- View ------------------------------------------------------------------------------

    /// The shared view (View::shared()).
    View& view() { return View::shared(); }
    const View& view() const { return View::shared(); }
    /// The window size in design units.
    Size winSize() const { return view().designSize(); }
    /// A view point (pixels from the top-left) in design units (y up).
    Vec2 convertToDesign(Vec2 viewPoint) const { return view().convertToDesign(viewPoint); }

    // ---- Time ------------------------------------------------------------------------------

    /// Replaces the clock (null is refused, logged). The default is a FixedClock at 60 Hz.
    void setClock(std::unique_ptr<Clock> clock);
    Clock& clock() { return *clock_; }
    /// Seconds of animated frames so far, by the clock (for traces).
    double totalTime() const { return clock_->elapsed(); }
    /// Animated frames run so far.
    uint64_t frameCount() const { return frames_; }
    /// Length of the last animated frame, in seconds.
    float frameDelta() const { return frameDelta_; }
    /// What the last animated frame cost (frame_stats.h); all zero before the first one and
    /// after reset. Without a renderer only the game's time is measured.
    const FrameStats& frameStats() const { return frameStats_; }

    // ---- Loop ------------------------------------------------------------------------------

    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return animating_; }
    /// Runs one frame (see the file comment). Refused (logged) from inside a frame.
    void mainLoopStep();
    /// Runs `count` frames.
    void runFrames(int count);
    /// True while mainLoopStep is running.
    bool isInFrame() const { return inFrame_; }
    /// Wall time from a frame's start after which it runs no (more) idle tasks.
    static constexpr std::chrono::microseconds kIdleBudget{4000};
    /// Queues `task` to run on this thread at step 5 of a later frame, or of this one when
    /// queued before its step 5 (see the file comment). An empty task is ignored.
    void runWhenIdle(std::function<void()> task);
    /// Idle tasks waiting.
    size_t idleTaskCount() const { return idleTasks_.size(); }

    /// Draws through `renderer` (not owned; must outlive its use here). Null: frames skip
    /// drawing, as in tests without GL.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* renderer() const { return renderer_; }

    // ---- Input -----------------------------------------------------------------------------

    /// Queues one touch event of one or more fingers for the next frame.
    void queueTouches(TouchPhase phase, std::span<const TouchPoint> points);
    /// Queues one touch event of one finger.
    void queueTouch(TouchPhase phase, int id, Vec2 viewPoint);
    /// Queues a press of the back key.
    void queueKeyBack();
    /// Queues a press of the menu key.
    void queueKeyMenu();
    size_t queuedEventCount() const { return queue_.size(); }

    // ---- Ending ----------------------------------------------------------------------------

    /// Ends every scene (the running one leaves the tree; all are cleaned up and released) and
    /// clears the scheduler, the actions, both dispatchers and the input queue. Refused (logged)
    /// from inside a frame.
    void end();
    /// end(), then back to defaults: 60 Hz fixed clock, default view, animating, no renderer,
    /// frame count 0. For tests.
    void reset();

  private:
    enum class InputKind { Touch, KeyBack, KeyMenu };
    struct InputEvent {
        InputKind kind = InputKind::Touch;
        TouchPhase phase = TouchPhase::Began;
        std::vector<TouchSample> samples;
    };

    Director();
    bool acceptsNewScene(const Scene* scene, const char* call) const;
    bool isOnStack(const Scene* scene) const;
    bool queueEvent(InputEvent event);
    void dispatchInput();
    void buildWaitingScene();
    void applySceneChange();
    void retire(Scene* scene, const Scene* next);
    void draw();
    void noteGameTime();
    void runIdleTasks();
    struct IdleTask {
        uint64_t queuedInFrame = 0;  // frames_ when it was queued
        std::function<void()> run;
    };

    std::vector<RefPtr<Scene>> stack_;  // bottom first; back() is the scene to run
    RefPtr<Scene> running_;
    std::unique_ptr<Clock> clock_;
    Renderer* renderer_ = nullptr;
    std::vector<InputEvent> queue_;
    std::vector<InputEvent> dispatching_;  // scratch: the events of the frame being run
    std::deque<IdleTask> idleTasks_;       // oldest first
    uint64_t frames_ = 0;
    float frameDelta_ = 0.0f;
    FrameStats frameStats_;
    std::chrono::steady_clock::time_point frameStart_;
    bool animating_ = true;
    bool inFrame_ = false;
    bool cancelTouches_ = false;
    bool sceneReplaced_ = false;            // the running scene changed this frame: release memory
    std::function<Scene*()> waitingScene_;  // replaceSceneNextFrame's, until it is built
    uint64_t waitingSceneAsked_ = 0;        // frames_ when it was asked for
};

}  // namespace petal
