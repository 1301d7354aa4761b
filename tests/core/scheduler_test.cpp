// Timers and per-frame updates, driven through the director's frame step with the 1/60 s clock.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "core/runtime_fixture.h"
#include "petal/action_manager.h"
#include "petal/actions_interval.h"
#include "petal/scheduler.h"
#include "support/log_capture.h"

namespace petal::test {
namespace {

// Records the frame of each call (elapsed seconds x 60) and the dt handed over.
class Probe : public Node {
  public:
    explicit Probe(bool* destroyed = nullptr) : destroyed_(destroyed) {}
    static Probe* create(bool* destroyed = nullptr) { return createNode<Probe>(destroyed); }

    std::vector<long> frames;
    std::vector<float> dts;
    std::function<void(Probe&)> then;  // runs after each call of tick

    // tick, other and update all record here, so the calls of one probe's different timers land in
    // the same two lists in the order they ran.
    void tick(float dt) {
        // Rounded, because 1/60 has no exact binary value and seconds x 60 may land a hair beside
        // the whole number: 0.5 s must read as frame 30, not 29.
        frames.push_back(std::lround(Director::shared().totalTime() * 60.0));
        dts.push_back(dt);
        if (then) {
            then(*this);
        }
    }
    void other(float dt) { tick(dt); }
    void update(float dt) override { tick(dt); }

  protected:
    ~Probe() override {
        if (destroyed_ != nullptr) {
            *destroyed_ = true;
        }
    }

  private:
    bool* destroyed_;
};

class SchedulerTest : public RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        scene_ = runSceneWith(nullptr);
        probe_ = Probe::create();
        scene_->addChild(probe_);
    }
    Scene* scene_ = nullptr;
    Probe* probe_ = nullptr;
};

// repeat counts the calls after the first, so repeat 4 gives five. A delay replaces the first
// interval: delay 0.5 with interval 1.0 calls at 0.5 s, 1.5 s and so on, frames 30, 90, 150, 210,
// 270. Without a delay the first call waits one interval; interval 0 means every frame.
struct TimingCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    std::vector<long> frames;  // expected call frames within the first 10 s
};

TEST_F(SchedulerTest, TimersFireOnTheExactFrame) {
    const TimingCase cases[] = {
        {"one-shot after 5.0 s", 0.0f, 0, 5.0f, {300}},
        {"delay 0.5, interval 1.0, repeat 4", 1.0f, 4, 0.5f, {30, 90, 150, 210, 270}},
        {"interval 1.0 for ever, no delay",
         1.0f,
         Node::kRepeatForever,
         0.0f,
         {60, 120, 180, 240, 300, 360, 420, 480, 540, 600}},
        {"interval 0.25, repeat 2", 0.25f, 2, 0.0f, {15, 30, 45}},
        {"every frame, repeat 3", 0.0f, 3, 0.0f, {1, 2, 3, 4}},
        {"one-shot with no delay", 0.0f, 0, 0.0f, {1}},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Restarts the clock so that each case counts from frame 0, then builds its own scene and
        // probe instead of using the fixture's, which date from before the reset.
        director().reset();
        Scene* scene = runSceneWith(nullptr);
        Probe* probe = Probe::create();
        scene->addChild(probe);
        probe->schedule(&Probe::tick, c.interval, c.repeat, c.delay);
        runSeconds(10.0);
        EXPECT_EQ(probe->frames, c.frames);
        // A timer with a finite repeat must be gone after its last call; the endless one is
        // exempt, as it is still scheduled at 10 s.
        EXPECT_FALSE(c.repeat != Node::kRepeatForever && probe->isScheduled(&Probe::tick));
    }
}

TEST_F(SchedulerTest, ScheduleOnceFiresWhenElapsedReachesTheDelay) {
    probe_->scheduleOnce(&Probe::tick, 5.0f);
    // Stops one frame short, after 299 of the 300 frames that make 5 s, so the single step below
    // is the one that reaches the delay.
    runSeconds(5.0 - 1.0 / 60.0);
    EXPECT_TRUE(probe_->frames.empty());
    EXPECT_TRUE(probe_->isScheduled(&Probe::tick));
    director().mainLoopStep();
    EXPECT_EQ(probe_->frames, std::vector<long>{300});
    EXPECT_FALSE(probe_->isScheduled(&Probe::tick));
    runSeconds(5.0);
    EXPECT_EQ(probe_->frames.size(), 1u);
}

TEST_F(SchedulerTest, HandlerReceivesTimeSinceItsPreviousCall) {
    probe_->schedule(&Probe::tick, 1.0f, 4, 0.5f);
    // Interval 0 with repeat 1 gives calls in frames 1 and 2, both before tick's first call in
    // frame 30, which is why two 1/60 entries lead the list.
    probe_->schedule(&Probe::other, 0.0f, 1, 0.0f);
    runSeconds(5.0);
    // tick: 0.5 s to its first call, then 1.0 s apart; other: one frame each.
    const std::vector<float> expected = {1.0f / 60, 1.0f / 60, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f};
    ASSERT_EQ(probe_->dts.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(probe_->dts[i], expected[i], 1e-4) << "call " << i;
    }
}

TEST_F(SchedulerTest, PauseHoldsTimersUpdatesAndActionsWhereTheyAre) {
    probe_->schedule(&Probe::tick, 1.0f);
    probe_->runAction(MoveBy::create(4.0f, {400.0f, 0.0f}));
    runSeconds(1.5);  // one call at 1.0 s; 0.5 s counted towards the next; moved 150
    ASSERT_EQ(probe_->frames, std::vector<long>{60});
    probe_->pauseTimersAndActions();
    EXPECT_TRUE(Scheduler::shared().isTargetPaused(probe_));
    const Vec2 pausedAt = probe_->position();
    EXPECT_NEAR(pausedAt.x, 150.0f, 0.5f);

    runSeconds(2.0);
    EXPECT_EQ(probe_->frames.size(), 1u);
    EXPECT_EQ(probe_->position(), pausedAt);

    probe_->resumeTimersAndActions();
    runSeconds(0.5);  // the remaining 0.5 s of the interval
    // The clock runs on during the pause: 1.5 s, 2.0 s paused and 0.5 s make 4.0 s, frame 240. The
    // action saw only 2.0 s of that, at 100 units a second, hence 200 below.
    EXPECT_EQ(probe_->frames, (std::vector<long>{60, 240}));
    EXPECT_NEAR(probe_->position().x, 200.0f, 0.5f);
}

TEST_F(SchedulerTest, PauseBeforeSchedulingAppliesToLaterTimers) {
    // Nothing is scheduled yet, so the pause has to be remembered for the node itself and not just
    // marked on existing timers.
    probe_->pauseTimersAndActions();
    probe_->schedule(&Probe::tick, 0.0f);
    runSeconds(1.0);
    EXPECT_TRUE(probe_->frames.empty());
    probe_->resumeTimersAndActions();
    director().mainLoopStep();
    EXPECT_EQ(probe_->frames.size(), 1u);
}

TEST_F(SchedulerTest, HandlerMayUnscheduleItself) {
    probe_->then = [](Probe& p) {
        // An endless timer still counts as scheduled during its own call, unlike a one-shot in its
        // last call, and unscheduling shows at once, inside the handler.
        EXPECT_TRUE(p.isScheduled(&Probe::tick));
        if (p.frames.size() == 3) {
            p.unschedule(&Probe::tick);
            EXPECT_FALSE(p.isScheduled(&Probe::tick));
        }
    };
    probe_->schedule(&Probe::tick, 0.5f);
    runSeconds(5.0);
    EXPECT_EQ(probe_->frames, (std::vector<long>{30, 60, 90}));
    EXPECT_EQ(Scheduler::shared().scheduledCount(), 0u);
}

TEST_F(SchedulerTest, OneShotMayScheduleItselfAgainInItsLastCall) {
    probe_->then = [](Probe& p) {
        // The one-shot is already off the books when its last call runs, so the handler starts a
        // new timer. Scheduling one that is still listed would only change its interval.
        EXPECT_FALSE(p.isScheduled(&Probe::tick));
        if (p.frames.size() < 3) {
            p.scheduleOnce(&Probe::tick, 1.0f);
        }
    };
    probe_->scheduleOnce(&Probe::tick, 1.0f);
    runSeconds(10.0);
    EXPECT_EQ(probe_->frames, (std::vector<long>{60, 120, 180}));
}

TEST_F(SchedulerTest, TimersAddedByAHandlerStartInTheNextFrame) {
    probe_->then = [](Probe& p) {
        if (p.frames.size() == 1) {
            // Interval 0 is due every frame, yet the first call comes in frame 31, not 30: the
            // pass does not run a timer added during it. other reaches this hook too, but by then
            // size() is 2.
            p.schedule(&Probe::other, 0.0f, 0, 0.0f);
        }
    };
    probe_->scheduleOnce(&Probe::tick, 0.5f);
    runSeconds(1.0);
    EXPECT_EQ(probe_->frames, (std::vector<long>{30, 31}));
}

TEST_F(SchedulerTest, HandlerMayDestroyItsOwnNode) {
    bool destroyed = false;
    Probe* doomed = Probe::create(&destroyed);
    scene_->addChild(doomed);
    // Removal drops the scene's reference while tick, and this very lambda stored in the node, are
    // still running, so the node has to last until the call returns.
    doomed->then = [](Probe& p) { p.removeFromParent(); };
    doomed->schedule(&Probe::tick, 0.5f);
    doomed->schedule(&Probe::other, 0.5f);  // due in the same frame, after tick
    doomed->scheduleUpdate();
    runSeconds(0.5);
    EXPECT_TRUE(destroyed);
    runSeconds(1.0);
    EXPECT_EQ(Scheduler::shared().scheduledCount(), 0u);
}

TEST_F(SchedulerTest, HandlerMayUnscheduleAnotherNodeDueInTheSameFrame) {
    Probe* victim = Probe::create();
    scene_->addChild(victim);
    probe_->then = [victim](Probe&) { victim->unscheduleAllTimers(); };
    // Scheduled before the victim's timer and due in the same frame 60, so this handler runs first
    // and the other timer must be skipped although it is already due.
    probe_->scheduleOnce(&Probe::tick, 1.0f);
    victim->scheduleOnce(&Probe::tick, 1.0f);
    runSeconds(2.0);
    EXPECT_EQ(probe_->frames.size(), 1u);
    EXPECT_TRUE(victim->frames.empty());
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenArrivalAndBeforeTimers) {
    EventLog order;
    struct Named : Probe {
        Named(EventLog* log, std::string name) : log_(log), name_(std::move(name)) {}
        void update(float) override { log_->push_back(name_); }
        void timer(float) { log_->push_back(name_ + "-timer"); }
        EventLog* log_;
        std::string name_;
    };
    const auto add = [&](const char* name) {
        Named* n = createNode<Named>(&order, std::string(name));
        scene_->addChild(n);
        return n;
    };
    // The nodes are added in an order that differs from the expected one. Lower priorities run
    // first: -1, then 0 twice in order of scheduling, then 5. The timer of late is scheduled
    // before the updates and still comes last.
    Named* late = add("late");
    Named* zeroA = add("zeroA");
    Named* first = add("first");
    Named* zeroB = add("zeroB");
    late->schedule(&Named::timer, 0.0f, 0, 0.0f);
    late->scheduleUpdate(5);
    zeroA->scheduleUpdate(0);
    first->scheduleUpdate(-1);
    zeroB->scheduleUpdate(0);
    director().mainLoopStep();
    EXPECT_EQ(order, (EventLog{"first", "zeroA", "zeroB", "late", "late-timer"}));
}

TEST_F(SchedulerTest, NodeOutsideTheRunningTreeWaitsUntilItEnters) {
    const RefPtr<Probe> outside(Probe::create());
    outside->scheduleOnce(&Probe::tick, 1.0f);
    runSeconds(2.0);
    EXPECT_TRUE(outside->frames.empty());
    scene_->addChild(outside.get());
    runSeconds(1.0);
    // The 2 s outside count for nothing: the delay starts on entry at frame 120, and 60 frames
    // later gives 180.
    EXPECT_EQ(outside->frames, std::vector<long>{180});
}

TEST_F(SchedulerTest, RemovalWithoutCleanupKeepsTimersAndCleanupStopsThem) {
    probe_->schedule(&Probe::tick, 1.0f);
    probe_->retain();
    probe_->removeFromParent(false);
    runSeconds(2.0);
    EXPECT_TRUE(probe_->frames.empty());
    scene_->addChild(probe_);
    probe_->release();
    runSeconds(1.0);
    EXPECT_EQ(probe_->frames, std::vector<long>{180});
    probe_->removeFromParent(true);
    EXPECT_EQ(Scheduler::shared().scheduledCount(), 0u);
}

TEST_F(SchedulerTest, SchedulingAgainChangesOnlyTheInterval) {
    probe_->schedule(&Probe::tick, 1.0f);
    runSeconds(0.5);
    probe_->schedule(&Probe::tick, 2.0f);  // progress (0.5 s) kept
    runSeconds(4.0);
    // With 0.5 s kept, the new 2 s interval is full 1.5 s later, at frame 120, then again at 240.
    // Starting afresh would have given 150 and 270.
    EXPECT_EQ(probe_->frames, (std::vector<long>{120, 240}));
}

TEST_F(SchedulerTest, BadArgumentsAreRefusedAndLogged) {
    LogCapture log;
    Scheduler& scheduler = Scheduler::shared();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(scheduler.scheduleTimer(nullptr, timerHandler(&Probe::tick), 1.0f, 0, 0.0f));
    EXPECT_FALSE(scheduler.scheduleTimer(probe_, nullptr, 1.0f, 0, 0.0f));
    EXPECT_FALSE(scheduler.scheduleTimer(probe_, timerHandler(&Probe::tick), nan, 0, 0.0f));
    EXPECT_FALSE(scheduler.scheduleTimer(probe_, timerHandler(&Probe::tick), 1.0f, 0, -1.0f));
    EXPECT_EQ(log.count("petal.scheduler"), 4u);
    probe_->scheduleUpdate();
    EXPECT_FALSE(scheduler.scheduleUpdate(probe_, 3));
    // Only the first scheduleUpdate is counted: the second, with another priority, was refused,
    // and the four bad timers left no entry.
    EXPECT_EQ(scheduler.scheduledCount(), 1u);
}

TEST_F(SchedulerTest, DestroyedNodeLeavesNothingScheduled) {
    bool destroyed = false;
    Probe* shortLived = Probe::create(&destroyed);
    shortLived->schedule(&Probe::tick, 1.0f);
    shortLived->scheduleUpdate();
    shortLived->pauseTimersAndActions();
    EXPECT_EQ(Scheduler::shared().scheduledCount(), 2u);
    AutoreleasePool::shared().drain();  // never parented: freed here
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(Scheduler::shared().scheduledCount(), 0u);
    EXPECT_FALSE(Scheduler::shared().isTargetPaused(shortLived));
}

}  // namespace
}  // namespace petal::test
