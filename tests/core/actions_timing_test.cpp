// Exact timing: step counts, sequence joints, repeat counts and repeat for ever without drift.
#include <functional>
#include <string>
#include <vector>

#include "core/actions_test_fixture.h"
#include "petal/action_ease.h"
#include "petal/actions_compound.h"
#include "petal/actions_instant.h"
#include "petal/actions_interval.h"
#include "support/log_capture.h"

namespace petal::test {
namespace {

// Counts steps to pin when actions end, when calls fire and what happens to time left over. Frames
// go through runFrames, so a test can use normal 60 fps steps or one step longer than the whole
// action. The common rule is that a part finishes on its exact end value before the next one
// starts, and that unused time passes on to whatever follows.
class TimingTest : public ActionTest {
  protected:
    /// A CallFunc that appends `name` to the trace.
    CallFunc* mark(const std::string& name) {
        // The name is copied because the call runs in a later step, when the argument may be gone;
        // the trace is reached through the fixture, which outlives the step.
        return CallFunc::create([this, name] { trace_.push_back(name); });
    }
    std::vector<std::string> trace_;
};

// An action ends in the step that reaches its duration, not one later and not one earlier.
TEST_F(TimingTest, ActionsEndInTheStepThatReachesTheirDuration) {
    const struct {
        float duration;
        float dt;
        // Duration over dt, rounded up: 1.0 / 0.3 is 3.33, so 4 steps. Where the division should
        // come out even, rounding must not add one: three times 0.1f is 0.3000000045, a hair below
        // 0.3f at 0.3000000119, and still has to count as reached. A duration of 0 takes one step.
        int steps;
    } cases[] = {
        {1.0f, 1.0f / 60.0f, 60},  {0.3f, 0.1f, 3},          {0.7f, 0.1f, 7},
        {2.5f, 1.0f / 30.0f, 75},  {0.05f, 1.0f / 60.0f, 3}, {1.0f, 0.3f, 4},
        {4.8f, 1.0f / 60.0f, 288}, {0.0f, 1.0f / 60.0f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " s in steps of " << c.dt);
        Node* node = runningNode();
        node->runAction(MoveTo::create(c.duration, {7.0f, 9.0f}));
        // For a duration of 0 this runs no frames, which shows that the action waits for its first
        // step.
        runFrames(c.steps - 1, c.dt);
        EXPECT_EQ(node->numberOfRunningActions(), 1u);
        runFrames(1, c.dt);
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
        EXPECT_EQ(node->position(), (Vec2{7.0f, 9.0f}));
    }
}

// Composites of 1 s in all end after exactly 60 frames, on their exact end values.
TEST_F(TimingTest, CompositesSplitTheirDurationExactly) {
    const struct {
        const char* name;
        std::function<Action*()> make;
    } cases[] = {
        {"sequence of halves",
         [] {
             return Sequence::create(
                 {MoveBy::create(0.5f, {30.0f, 0.0f}), MoveBy::create(0.5f, {30.0f, 0.0f})});
         }},
        {"sequence of unequal parts with a wait",
         [] {
             return Sequence::create({MoveBy::create(0.3f, {18.0f, 0.0f}), DelayTime::create(0.2f),
                                      MoveBy::create(0.5f, {42.0f, 0.0f})});
         }},
        {"repeat of quarters",
         [] {
             return Repeat::create(MoveBy::create(0.25f, {15.0f, 0.0f}), 4);
         }},
        {"spawn with a shorter part",
         [] {
             return Spawn::create({MoveBy::create(1.0f, {60.0f, 0.0f}), DelayTime::create(0.4f)});
         }},
        {"eased",
         [] {
             return EasedAction::createBackOut(MoveBy::create(1.0f, {60.0f, 0.0f}));
         }},
        {"nested",
         [] {
             // Inner parts of 0.1 s run twice over: 2 * 2 * 0.1 + 0.6 = 1 s, and 2 * 2 * 6 + 36 =
             // 60 in x.
             return Sequence::create(
                 {Repeat::create(Sequence::create({MoveBy::create(0.1f, {6.0f, 0.0f}),
                                                   MoveBy::create(0.1f, {6.0f, 0.0f})}),
                                 2),
                  Spawn::create({MoveBy::create(0.6f, {36.0f, 0.0f})})});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = runningNode();
        node->runAction(c.make());
        runFrames(59);
        // After 59 frames; joints between parts must not lose or gain a frame.
        EXPECT_EQ(node->numberOfRunningActions(), 1u);
        runFrames(1);
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
        EXPECT_NEAR(node->position().x, 60.0f, 1e-4f);
    }
}

TEST_F(TimingTest, InstantPartsFireOnceAtTheirJoint) {
    node_->setPosition({0.0f, 0.0f});
    // Declared outside the loop because the callback reads it by reference to note the frame in
    // which it fires.
    int frame = 0;
    std::vector<int> firedAt;
    std::vector<float> xAtCall;
    auto record = [&] {
        firedAt.push_back(frame);
        xAtCall.push_back(node_->position().x);
    };
    node_->runAction(
        Sequence::create({MoveBy::create(0.5f, {10.0f, 0.0f}), CallFunc::create(record),
                          MoveBy::create(0.5f, {0.0f, 10.0f}), CallFunc::create(record)}));
    // Ten frames beyond the end, so a call that fired again would add an entry.
    for (frame = 1; frame <= 70; ++frame) {
        runFrames(1);
    }
    EXPECT_EQ(firedAt, (std::vector<int>{30, 60}));
    EXPECT_EQ(xAtCall.front(), 10.0f) << "the call sees the move before it at its end";
}

TEST_F(TimingTest, OneLongStepRunsEveryPartInOrderOnce) {
    node_->setPosition({0.0f, 0.0f});
    // The parts last 0.5 + 0.1 + 0.5 = 1.1 s, and a single step of 5 s crosses them all. Marks
    // stand first, last, next to each other and at both edges of nested sequences, where a joint
    // could easily be skipped or visited twice.
    node_->runAction(Sequence::create(
        {mark("first"), MoveBy::create(0.5f, {10.0f, 0.0f}), mark("a"),
         Sequence::create({DelayTime::create(0.1f), mark("b"), mark("c")}),
         Sequence::create({mark("d"), MoveBy::create(0.5f, {0.0f, 10.0f})}), mark("last")}));
    runFrames(1, 5.0f);
    EXPECT_EQ(trace_, (std::vector<std::string>{"first", "a", "b", "c", "d", "last"}));
    EXPECT_EQ(node_->position(), (Vec2{10.0f, 10.0f}));
    EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

TEST_F(TimingTest, LeadingInstantPartFiresInTheFirstStep) {
    node_->runAction(Sequence::create({mark("go"), DelayTime::create(1.0f)}));
    EXPECT_TRUE(trace_.empty()) << "runAction itself calls nothing";
    runFrames(1);
    EXPECT_EQ(trace_, (std::vector<std::string>{"go"}));
    // Runs well past the 1 s wait to show that the mark does not fire again when the sequence
    // ends.
    runFrames(100);
    EXPECT_EQ(trace_.size(), 1u);
}

TEST_F(TimingTest, RepeatRunsExactlyItsCount) {
    std::vector<int> firedAt;
    int frame = 0;
    // A loop of 0.1 s is 6 frames, so the calls fall on multiples of 6 and the fifth, at frame 30,
    // also ends the action.
    node_->runAction(
        Repeat::create(Sequence::create({DelayTime::create(0.1f),
                                         CallFunc::create([&] { firedAt.push_back(frame); })}),
                       5));
    for (frame = 1; frame <= 40; ++frame) {
        runFrames(1);
        if (frame == 29) {
            EXPECT_EQ(node_->numberOfRunningActions(), 1u);
        }
    }
    EXPECT_EQ(firedAt, (std::vector<int>{6, 12, 18, 24, 30}));
    EXPECT_EQ(node_->numberOfRunningActions(), 0u);

    int calls = 0;
    node_->runAction(Repeat::create(
        Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })}), 5));
    // The step is 20 times the 0.5 s total, and the count must still cap the loops.
    runFrames(1, 10.0f);
    EXPECT_EQ(calls, 5) << "one long step still runs each loop once";

    int instantCalls = 0;
    // Loops of no length take up no time, so all three belong to the same step.
    node_->runAction(Repeat::create(CallFunc::create([&] { ++instantCalls; }), 3));
    runFrames(1);
    EXPECT_EQ(instantCalls, 3);
}

TEST_F(TimingTest, RepeatEndsOnTheExactTotal) {
    node_->runAction(Repeat::create(RotateBy::create(0.1f, 90.0f), 4));
    runFrames(24);
    // Exact, though built from 24 float steps: the end must come from 4 * 90 and not from added-up
    // fractions.
    EXPECT_EQ(node_->rotation(), 360.0f);
    EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

// 1000 frames are 16.67 s. A loop of 0.07 s is 4.2 frames: dropping the excess at each loop
// end would make every loop last 5 frames (200 calls instead of 238).
TEST_F(TimingTest, RepeatForeverCarriesTheExcessAndNeverDrifts) {
    int calls = 0;
    node_->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.07f), CallFunc::create([&] { ++calls; })})));
    Node* mover = runningNode();
    mover->setPosition({0.0f, 0.0f});
    // 11 units in 0.11 s is 100 per second, so x ends near 1666.67. A loop is 6.6 frames; rounding
    // each one up to 7 would leave x near 1572.
    mover->runAction(RepeatForever::create(MoveBy::create(0.11f, {11.0f, 0.0f})));
    runFrames(1000);
    EXPECT_EQ(calls, 238);
    EXPECT_NEAR(mover->position().x, 1000.0f / 60.0f * 100.0f, 1e-2f);
    // The action still refers to a local counter when the test body ends; TearDown removes it
    // without another step, so the callback is not run after that.
    EXPECT_EQ(node_->numberOfRunningActions(), 1u) << "never done";
}

TEST_F(TimingTest, RepeatForeverRunsEveryLoopOfALongStep) {
    int calls = 0;
    node_->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })})));
    // 0.55 s holds five whole loops of 0.1 s and half of a sixth.
    runFrames(1, 0.55f);
    EXPECT_EQ(calls, 5);
    runFrames(1, 0.05f);
    EXPECT_EQ(calls, 6) << "the 0.05 s left over was kept";

    int instantCalls = 0;
    node_->runAction(RepeatForever::create(CallFunc::create([&] { ++instantCalls; })));
    // Looping until the step's time is used up would never finish here, because a loop without
    // length uses none.
    runFrames(3, 1.0f);
    EXPECT_EQ(instantCalls, 3) << "a loop of no length runs once per step";
}

TEST_F(TimingTest, SpawnLastsAsLongAsItsLongestPart) {
    node_->setPosition({0.0f, 0.0f});
    int calls = 0;
    Spawn* spawn =
        Spawn::create({MoveBy::create(1.0f, {60.0f, 0.0f}), RotateBy::create(0.5f, 90.0f),
                       CallFunc::create([&] { ++calls; })});
    // The longest part sets the length: 1.0 against 0.5 and 0.
    EXPECT_EQ(spawn->duration(), 1.0f);
    node_->runAction(spawn);
    runFrames(1);
    EXPECT_EQ(calls, 1);
    // Frame 30 in all, 0.5 s, is where the rotation ends while the move is halfway.
    runFrames(29);
    EXPECT_EQ(node_->rotation(), 90.0f) << "the short part ends on its value at its own end";
    EXPECT_NEAR(node_->position().x, 30.0f, 1e-3f);
    runFrames(30);
    EXPECT_EQ(node_->position().x, 60.0f);
    // The instant part fired in the first step and must not fire again when the spawn ends.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

TEST_F(TimingTest, CompositesRefuseBadParts) {
    LogCapture log;
    // Shared by the calls below; no frame runs in this test, so the pool is not drained while the
    // pointer is in use.
    DelayTime* wait = DelayTime::create(1.0f);
    EXPECT_EQ(Sequence::create({}), nullptr);
    EXPECT_EQ(Sequence::create({wait, nullptr}), nullptr);
    EXPECT_EQ(Spawn::create({}), nullptr);
    // Parts of a Spawn run side by side, and one action object cannot keep two runs apart; a
    // Sequence uses it one run after the other.
    EXPECT_EQ(Spawn::create({wait, wait}), nullptr);
    EXPECT_EQ(Repeat::create(wait, 0), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(log.count("petal.actions"), 7u);
    EXPECT_TRUE(log.has("petal.actions", "Spawn::create: refused the same action twice"));
    EXPECT_NE(Sequence::create({wait, wait}), nullptr) << "a sequence may run one action twice";
}

}  // namespace
}  // namespace petal::test
