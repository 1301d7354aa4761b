/*
 * Runs the frame loop and the stack of scenes. Scene calls mostly just edit the stack;
 * applySceneChange compares its top with the running scene and performs the exits and entries. A
 * step handles input, timers, actions, the scene change, drawing and idle tasks, then drains the
 * autorelease pool. Touches and keys wait in a queue until the next step. The frame flag keeps
 * steps from nesting and makes end and reset refuse to run inside one.
 */
#include "petal/director.h"

#include <algorithm>
#include <utility>

#include "petal/action_manager.h"
#include "petal/autorelease_pool.h"
#include "petal/file_utils.h"
#include "petal/keypad_dispatcher.h"
#include "petal/log.h"
#include "petal/memory_release.h"
#include "petal/renderer.h"
#include "petal/scene.h"
#include "petal/scheduler.h"
#include "petal/texture_cache.h"
#include "petal/transition.h"

namespace petal {
namespace {

constexpr const char* kTag = "petal.director";

}  // namespace

Director& Director::shared() {
    // Never destroyed: scenes it holds at exit must not be torn down after the scheduler.
    static Director* const director = new Director();
    return *director;
}

// Steps run on a fixed clock until setClock supplies another.
Director::Director() : clock_(std::make_unique<FixedClock>()) {
    keepLargeBlocksMapped();
}

// ---- Scenes ----------------------------------------------------------------------------------

bool Director::isOnStack(const Scene* scene) const {
    return std::any_of(stack_.begin(), stack_.end(),
                       [scene](const RefPtr<Scene>& s) { return s.get() == scene; });
}

bool Director::acceptsNewScene(const Scene* scene, const char* call) const {
    if (scene == nullptr) {
        logWarning(kTag, "%s: refused a null scene", call);
        return false;
    }
    if (scene->parent() != nullptr) {
        logWarning(kTag, "%s: refused a scene that has a parent", call);
        return false;
    }
    // The running scene is checked apart from the stack: after a replace or pop it is off the
    // stack but still running until the change is applied.
    if (isOnStack(scene) || scene == running_.get()) {
        logWarning(kTag, "%s: refused a scene that is already running or on the stack", call);
        return false;
    }
    return true;
}

Scene* Director::nextScene() const {
    return stack_.empty() ? nullptr : stack_.back().get();
}

bool Director::runWithScene(Scene* scene) {
    if (!stack_.empty()) {
        logWarning(kTag, "runWithScene: refused, a scene is running already");
        return false;
    }
    if (!acceptsNewScene(scene, "runWithScene")) {
        return false;
    }
    stack_.emplace_back(scene);
    // Inside a frame the change waits for the step's own applySceneChange; outside one the scene
    // is entered before this call returns.
    if (!inFrame_) {
        applySceneChange();
    }
    return true;
}

bool Director::replaceScene(Scene* scene) {
    // A transition ends by handing over its incoming scene, which is running already but is
    // neither the running scene nor on the stack, so it passes this check.
    if (!acceptsNewScene(scene, "replaceScene")) {
        return false;
    }
    // A direct scene change overrides one still waiting from replaceSceneNextFrame.
    waitingScene_ = nullptr;
    if (stack_.empty()) {
        return runWithScene(scene);
    }
    // The running scene is still held by running_ and leaves later. If B and then C replace it
    // within one frame, B drops off the stack without being entered.
    stack_.back().reset(scene);
    return true;
}

bool Director::pushScene(Scene* scene) {
    if (!acceptsNewScene(scene, "pushScene")) {
        return false;
    }
    waitingScene_ = nullptr;
    if (stack_.empty()) {
        return runWithScene(scene);
    }
    // The scene below stays on the stack, so it will exit without cleanup and can be entered again
    // after a pop.
    stack_.emplace_back(scene);
    return true;
}

bool Director::popScene() {
    // The last scene cannot be popped, which keeps the stack from becoming empty this way.
    if (stack_.size() < 2) {
        logWarning(kTag, "popScene: refused, no scene below the running one");
        return false;
    }
    waitingScene_ = nullptr;
    stack_.pop_back();
    return true;
}

void Director::replaceSceneNextFrame(std::function<Scene*()> make) {
    if (!make) {
        return;
    }
    waitingScene_ = std::move(make);
    waitingSceneAsked_ = frames_;
}

// Builds the scene replaceSceneNextFrame asked for in an earlier frame step.
void Director::buildWaitingScene() {
    // A request made during frame 10 is built in frame 11, so the old scene is drawn once more in
    // between.
    if (!waitingScene_ || waitingSceneAsked_ >= frames_) {
        return;
    }
    // Taken out before the call, so the request is used once, and the function stays alive while
    // it runs.
    const std::function<Scene*()> make = std::exchange(waitingScene_, nullptr);
    Scene* scene = make();
    if (scene != nullptr) {
        replaceScene(scene);
    }
}

// Takes `scene` out of the running tree unless it is the scene about to run; cleans it up unless
// it stays suspended on the stack.
void Director::retire(Scene* scene, const Scene* next) {
    if (scene == nullptr || scene == next) {
        return;
    }
    if (scene->isRunning()) {
        scene->onExitTransitionDidStart();
        scene->onExit();
    }
    // A scene still on the stack keeps its state for its return.
    if (!isOnStack(scene)) {
        scene->cleanup();
    }
}

void Director::applySceneChange() {
    Scene* next = nextScene();
    // Covers the usual frame without a change, and also a push undone by a pop in the same frame.
    if (next == running_.get()) {
        return;
    }
    auto* incomingTransition = dynamic_cast<TransitionScene*>(next);
    if (incomingTransition != nullptr) {
        // A transition takes no input; end the touches that are down on the old scene.
        TouchDispatcher::shared().cancelAllTouches();
        incomingTransition->setHandOver(
            [](Scene* incoming) { Director::shared().replaceScene(incoming); });
    }
    // Keeps the old scene alive through its exit; it is released at the end of this call.
    const RefPtr<Scene> old = std::move(running_);
    running_.reset(next);
    if (old) {
        // Makes the current step skip its idle tasks and, after the pool is drained, give free
        // memory back.
        sceneReplaced_ = true;
        // Tasks queued before this frame were for what the old scene led to.
        std::erase_if(idleTasks_,
                      [this](const IdleTask& task) { return task.queuedInFrame < frames_; });
        auto* oldTransition = dynamic_cast<TransitionScene*>(old.get());
        // When a transition replaces the old scene, that scene stays running as the outgoing
        // picture and is retired once the transition ends. When the transition was pushed on top
        // instead, the old scene is still on the stack and exits now.
        const bool handOver = incomingTransition != nullptr && !isOnStack(old.get());
        if (incomingTransition != nullptr) {
            incomingTransition->setOutgoingScene(old.get());
        }
        if (!handOver) {
            retire(old.get(), next);
        }
        if (oldTransition != nullptr) {
            // A finished transition hands over its incoming scene as next, which retire leaves
            // alone, so the outgoing one goes. If another scene cut the transition short, both are
            // retired.
            retire(oldTransition->incomingScene(), next);
            retire(oldTransition->outgoingScene(), next);
        }
    }
    if (next != nullptr) {
        // A scene that comes out of a transition is running already; it just gets the second call,
        // which says the transition is over.
        if (!next->isRunning()) {
            next->onEnter();
        }
        next->onEnterTransitionDidFinish();
    }
    if (renderer_ != nullptr) {
        renderer_->restoreSmoothSampling();
    }
}

// ---- Time and loop ---------------------------------------------------------------------------

void Director::setClock(std::unique_ptr<Clock> clock) {
    if (clock == nullptr) {
        logWarning(kTag, "setClock: refused a null clock");
        return;
    }
    clock_ = std::move(clock);
}

void Director::startAnimation() {
    if (animating_) {
        return;
    }
    animating_ = true;
    clock_->resync();
    // Touch ends that arrived while stopped were dropped by queueEvent, so touches still held as
    // down are cancelled at the next step.
    cancelTouches_ = true;
}

void Director::stopAnimation() {
    animating_ = false;
    // Events queued before the stop are not delivered after a later start.
    queue_.clear();
}

void Director::mainLoopStep() {
    if (inFrame_) {
        logWarning(kTag, "mainLoopStep: refused from inside a frame");
        return;
    }
    if (!animating_) {
        // The pool is drained while stopped too, or autoreleased objects would pile up.
        AutoreleasePool::shared().drain();
        return;
    }
    if (renderer_ != nullptr) {
        renderer_->betweenFrames();  // the last frame has been shown
    }
    inFrame_ = true;
    frameStart_ = std::chrono::steady_clock::now();
    if (renderer_ != nullptr) {
        renderer_->resetStats();
    }
    const double dt = clock_->advance();
    frameDelta_ = static_cast<float>(dt);
    // Raised before the work of the step, so requests and idle tasks made during it carry this
    // frame's number.
    ++frames_;
    frameStats_ = {};
    frameStats_.frame = frames_;
    // Input, timers and actions come before the scene change, so a scene they ask for with
    // replaceScene or pushScene is entered and drawn in this same frame.
    dispatchInput();
    Scheduler::shared().update(frameDelta_);
    ActionManager::shared().update(frameDelta_);
    buildWaitingScene();
    applySceneChange();
    draw();
    // Entering a scene can make a frame long, so idle tasks wait for a later one.
    if (!sceneReplaced_) {
        runIdleTasks();
    }
    inFrame_ = false;
    // Objects autoreleased during the step stay valid until this point. The frame flag is already
    // clear, so destructors run outside the frame.
    AutoreleasePool::shared().drain();
    if (sceneReplaced_) {
        sceneReplaced_ = false;
        // Comes after the drain, so memory the old scene's objects freed there can be returned as
        // well.
        releaseFreeMemory();
    }
}

void Director::runFrames(int count) {
    for (int i = 0; i < count; ++i) {
        mainLoopStep();
    }
}

void Director::runWhenIdle(std::function<void()> task) {
    if (task) {
        // The frame number lets applySceneChange tell tasks queued for the old scene from those
        // queued in the frame of the change.
        idleTasks_.push_back({frames_, std::move(task)});
    }
}

void Director::runIdleTasks() {
    // The budget counts from the start of the frame, so a slow frame may run no task. It is
    // checked between tasks and does not interrupt one.
    while (!idleTasks_.empty() && std::chrono::steady_clock::now() - frameStart_ < kIdleBudget) {
        // Moved out and removed before it runs, because the task may queue more tasks and change
        // the list.
        const std::function<void()> task = std::move(idleTasks_.front().run);
        idleTasks_.pop_front();
        task();
    }
}

// The frame's one renderer pass: cleared even without a scene, so a runner never shows what
// the last frame left.
void Director::draw() {
    if (renderer_ == nullptr) {
        noteGameTime();
        return;
    }
    // Pictures decoded by now go to GL before anything of the frame samples their pages.
    TextureCache::shared().sendReadyLoads();
    // beginFrame starts the counters over: keep what the step drew before it.
    frameStats_.render = renderer_->stats();
    if (!renderer_->beginFrame(view().designSize())) {
        noteGameTime();
        return;
    }
    renderer_->clear({0.0f, 0.0f, 0.0f, 1.0f});
    if (running_) {
        // Visits the running scene, not the top of the stack; scenes suspended below are not
        // drawn.
        running_->visit(*renderer_, Affine::identity());
    }
    // Measured before endFrame, so the time spent there is left out of gameMs.
    noteGameTime();
    renderer_->endFrame();
    // Added to the counts saved before beginFrame, so the total covers the whole step.
    frameStats_.render += renderer_->stats();
}

void Director::noteGameTime() {
    const std::chrono::duration<double, std::milli> spent =
        std::chrono::steady_clock::now() - frameStart_;
    frameStats_.gameMs = spent.count();
}

// ---- Input -----------------------------------------------------------------------------------

bool Director::queueEvent(InputEvent event) {
    if (!animating_) {
        logDebug(kTag, "input dropped: the animation is stopped");
        return false;
    }
    // When the queue is full the new event is dropped; those already waiting keep their order.
    if (queue_.size() >= kMaxQueuedEvents) {
        logWarning(kTag, "input dropped: %zu events are waiting already", queue_.size());
        return false;
    }
    queue_.push_back(std::move(event));
    return true;
}

void Director::queueTouches(TouchPhase phase, std::span<const TouchPoint> points) {
    if (points.empty()) {
        return;
    }
    InputEvent event;
    event.kind = InputKind::Touch;
    event.phase = phase;
    event.samples.reserve(points.size());
    for (const TouchPoint& point : points) {
        // Converted on arrival, with the view as it is now; the original view position is kept
        // beside the result.
        event.samples.push_back(
            {point.id, view().convertToDesign(point.viewPoint), point.viewPoint});
    }
    queueEvent(std::move(event));
}

void Director::queueTouch(TouchPhase phase, int id, Vec2 viewPoint) {
    const TouchPoint point{id, viewPoint};
    // The span points at a local, which works because queueTouches copies the values before
    // returning.
    queueTouches(phase, std::span<const TouchPoint>(&point, 1));
}

void Director::queueKeyBack() {
    InputEvent event;
    event.kind = InputKind::KeyBack;
    queueEvent(std::move(event));
}

void Director::queueKeyMenu() {
    InputEvent event;
    event.kind = InputKind::KeyMenu;
    queueEvent(std::move(event));
}

void Director::dispatchInput() {
    if (cancelTouches_) {
        cancelTouches_ = false;
        TouchDispatcher::shared().cancelAllTouches();
    }
    // Handlers may queue new events; these go into the other list and wait for the next step, so
    // the loop's list does not change under it.
    dispatching_.swap(queue_);
    for (const InputEvent& event : dispatching_) {
        if (dynamic_cast<const TransitionScene*>(running_.get()) != nullptr) {
            logDebug(kTag, "input dropped: a transition is running");
            continue;
        }
        // Asked for each event, since an earlier one in the batch may have requested the new
        // scene: after a tap on a button that does so, a second tap in the batch is dropped.
        if (waitingScene_) {
            logDebug(kTag, "input dropped: the scene is being left");
            continue;
        }
        switch (event.kind) {
            case InputKind::Touch:
                TouchDispatcher::shared().dispatch(event.phase, event.samples);
                break;
            case InputKind::KeyBack:
                KeypadDispatcher::shared().dispatchKeyBack();
                break;
            case InputKind::KeyMenu:
                KeypadDispatcher::shared().dispatchKeyMenu();
                break;
        }
    }
    dispatching_.clear();
}

// ---- Ending ----------------------------------------------------------------------------------

void Director::end() {
    if (inFrame_) {
        logWarning(kTag, "end: refused from inside a frame");
        return;
    }
    // Both are moved out first, so isOnStack finds nothing and retire also cleans up scenes that
    // were suspended. The local references keep the scenes alive meanwhile.
    const RefPtr<Scene> old = std::move(running_);
    std::vector<RefPtr<Scene>> stack = std::move(stack_);
    stack_.clear();
    if (old) {
        // No scene is next, so none is spared.
        retire(old.get(), nullptr);
        if (auto* transition = dynamic_cast<TransitionScene*>(old.get())) {
            retire(transition->incomingScene(), nullptr);
            retire(transition->outgoingScene(), nullptr);
        }
    }
    for (const RefPtr<Scene>& scene : stack) {
        retire(scene.get(), nullptr);
    }
    stack.clear();
    queue_.clear();
    idleTasks_.clear();
    waitingScene_ = nullptr;
    cancelTouches_ = false;
    // The shared services are cleared after the scenes have left, which also removes whatever
    // their exit and cleanup calls registered.
    Scheduler::shared().unscheduleAll();
    ActionManager::shared().removeAllActions();
    TouchDispatcher::shared().reset();
    KeypadDispatcher::shared().removeAllDelegates();
    AutoreleasePool::shared().drain();
    FileUtils::shared().finishWrites();  // a session's pictures are on disk when it ends
}

void Director::reset() {
    if (inFrame_) {
        logWarning(kTag, "reset: refused from inside a frame");
        return;
    }
    // Runs first, so the scenes leave while the clock, view and renderer are still in place.
    end();
    clock_ = std::make_unique<FixedClock>();
    view().reset();
    renderer_ = nullptr;
    // The loop counts as running after a reset, so steps work without a call to startAnimation.
    animating_ = true;
    // The next step is frame 1 again.
    frames_ = 0;
    frameStats_ = {};
    frameDelta_ = 0.0f;
}

}  // namespace petal
