// The property actions at start, middle and end: move, jump, scale, rotate, fade, delay.
#include <cmath>
#include <functional>
#include <vector>

#include "core/actions_test_fixture.h"
#include "petal/actions_interval.h"
#include "support/log_capture.h"

namespace petal::test {
namespace {

using Values = std::vector<float>;

// One row of the table test: how to set the node up, which action to run, which values to read,
// and what they must be at three moments. The three lists must be as long as the one read returns,
// because the checking loop takes its length from atEnd and indexes the others with it.
struct PropertyCase {
    const char* name;
    // May be empty; the node then keeps its default state.
    std::function<void(Node&)> prepare;
    // A factory and not a ready action, so each case builds its own just before running it; the
    // frames of earlier cases drain the autorelease pool.
    std::function<Action*()> make;
    std::function<Values(const Node&)> read;
    Values atStart;
    Values atMiddle;
    // Compared without tolerance, so these must be the very floats the action was given or their
    // exact sum or product.
    Values atEnd;
};

Values position(const Node& n) {
    return {n.position().x, n.position().y};
}
Values scales(const Node& n) {
    return {n.scaleX(), n.scaleY()};
}
Values rotation(const Node& n) {
    return {n.rotation()};
}
// Opacity is an integer on the node and is widened so that it fits the common list of floats.
Values opacity(const Node& n) {
    return {static_cast<float>(n.opacity())};
}
void at100200(Node& n) {
    n.setPosition({100.0f, 200.0f});
}

class PropertyActionTest : public ActionTest {};

// Every action lasts 1 s: the start is a step of 0 s, the middle 30 frames, the end 60 frames.
TEST_F(PropertyActionTest, ActionsPassThroughStartMiddleAndEndValues) {
    // Middles follow from the halfway point. JumpTo is at (200, 150) on its line plus the full 80
    // of height, so y is 230; with two hops the middle is a touch-down and only the line counts.
    // RotateTo from 350 to 10 turns by +20 and passes 360, yet ends on 10 as asked and not on 370.
    // A half turn from 90 to -90 goes down through 0. RotateBy never wraps: 30 + 720 = 750.
    const std::vector<PropertyCase> cases = {
        {"MoveTo",
         at100200,
         [] {
             return MoveTo::create(1.0f, {300.0f, 100.0f});
         },
         position,
         {100, 200},
         {200, 150},
         {300, 100}},
        {"MoveBy",
         at100200,
         [] {
             return MoveBy::create(1.0f, {50.0f, -40.0f});
         },
         position,
         {100, 200},
         {125, 180},
         {150, 160}},
        {"JumpBy one hop is at its height in the middle",
         at100200,
         [] {
             return JumpBy::create(1.0f, {100.0f, 0.0f}, 50.0f, 1);
         },
         position,
         {100, 200},
         {150, 250},
         {200, 200}},
        {"JumpBy two hops touch the line in the middle",
         at100200,
         [] {
             return JumpBy::create(1.0f, {100.0f, -20.0f}, 50.0f, 2);
         },
         position,
         {100, 200},
         {150, 190},
         {200, 180}},
        {"JumpTo",
         at100200,
         [] {
             return JumpTo::create(1.0f, {300.0f, 100.0f}, 80.0f, 1);
         },
         position,
         {100, 200},
         {200, 230},
         {300, 100}},
        {"ScaleTo uniform",
         nullptr,
         [] { return ScaleTo::create(1.0f, 3.0f); },
         scales,
         {1, 1},
         {2, 2},
         {3, 3}},
        {"ScaleTo x and y, mirrored",
         nullptr,
         [] { return ScaleTo::createXY(1.0f, 2.0f, -1.0f); },
         scales,
         {1, 1},
         {1.5f, 0},
         {2, -1}},
        {"ScaleTo 0 squashes",
         [](Node& n) { n.setScale(0.8f); },
         [] { return ScaleTo::create(1.0f, 0.0f); },
         scales,
         {0.8f, 0.8f},
         {0.4f, 0.4f},
         {0, 0}},
        {"ScaleBy uniform",
         [](Node& n) { n.setScale(2.0f); },
         [] { return ScaleBy::create(1.0f, 0.5f); },
         scales,
         {2, 2},
         {1.5f, 1.5f},
         {1, 1}},
        {"ScaleBy x and y",
         nullptr,
         [] { return ScaleBy::createXY(1.0f, 3.0f, 2.0f); },
         scales,
         {1, 1},
         {2, 1.5f},
         {3, 2}},
        {"RotateTo",
         nullptr,
         [] { return RotateTo::create(1.0f, 90.0f); },
         rotation,
         {0},
         {45},
         {90}},
        {"RotateTo turns the short way past 360",
         [](Node& n) { n.setRotation(350.0f); },
         [] { return RotateTo::create(1.0f, 10.0f); },
         rotation,
         {350},
         {360},
         {10}},
        {"RotateTo 270 from 0 turns back 90",
         nullptr,
         [] { return RotateTo::create(1.0f, 270.0f); },
         rotation,
         {0},
         {-45},
         {270}},
        {"RotateTo a half turn keeps the sign",
         [](Node& n) { n.setRotation(90.0f); },
         [] { return RotateTo::create(1.0f, -90.0f); },
         rotation,
         {90},
         {0},
         {-90}},
        {"RotateBy more than a turn",
         [](Node& n) { n.setRotation(30.0f); },
         [] { return RotateBy::create(1.0f, 720.0f); },
         rotation,
         {30},
         {390},
         {750}},
        {"FadeTo", nullptr, [] { return FadeTo::create(1.0f, 55); }, opacity, {255}, {155}, {55}},
        {"FadeIn from where it is",
         [](Node& n) { n.setOpacity(55); },
         [] { return FadeIn::create(1.0f); },
         opacity,
         {55},
         {155},
         {255}},
        {"FadeOut",
         [](Node& n) { n.setOpacity(200); },
         [] { return FadeOut::create(1.0f); },
         opacity,
         {200},
         {100},
         {0}},
        {"DelayTime changes nothing",
         at100200,
         [] { return DelayTime::create(1.0f); },
         position,
         {100, 200},
         {100, 200},
         {100, 200}},
    };
    for (const PropertyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = runningNode();
        if (c.prepare) {
            c.prepare(*node);
        }
        Action* action = c.make();
        // Fatal, because a refused action would be null and the run below pointless.
        ASSERT_NE(action, nullptr);
        ASSERT_EQ(node->runAction(action), action);
        // A step of no time starts the action without moving it on, which makes the start values
        // readable.
        runFrames(1, 0.0f);
        const Values start = c.read(*node);
        runFrames(30);
        const Values middle = c.read(*node);
        runFrames(29);
        // 59 frames are done here. A float 1/60 is not exact, so the action must tolerate rounding
        // at the last frame without ending at this one.
        EXPECT_EQ(node->numberOfRunningActions(), 1u) << "ended a frame early";
        runFrames(1);
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
        const Values end = c.read(*node);
        for (size_t i = 0; i < c.atEnd.size(); ++i) {
            EXPECT_NEAR(start[i], c.atStart[i], 1e-4f) << "value " << i;
            // Looser than the start, since half a second of added float steps is only nearly 0.5.
            EXPECT_NEAR(middle[i], c.atMiddle[i], 2e-3f) << "value " << i;
            EXPECT_EQ(end[i], c.atEnd[i]) << "value " << i;  // exactly
        }
    }
}

TEST_F(PropertyActionTest, JumpsReachTheirHeightAtTheMiddleOfEveryHop) {
    node_->setPosition({0.0f, 0.0f});
    // After 12 frames, 0.2 of 1.2 s, the node is a sixth along the line, x = 20, and halfway
    // through the first hop, y = 30. Every later row adds 20 to x and switches between top and
    // ground.
    node_->runAction(JumpBy::create(1.2f, {120.0f, 0.0f}, 30.0f, 3));
    // Three hops of 0.4 s: middles at 0.2, 0.6 and 1.0 s, touch-downs at 0.4 and 0.8 s.
    const struct {
        // Counted from the checkpoint before, not from the start; the six rows add up to 72
        // frames.
        int frames;
        Vec2 expected;
    } checkpoints[] = {{12, {20, 30}}, {12, {40, 0}},   {12, {60, 30}},
                       {12, {80, 0}},  {12, {100, 30}}, {12, {120, 0}}};
    for (const auto& checkpoint : checkpoints) {
        runFrames(checkpoint.frames);
        EXPECT_NEAR(node_->position().x, checkpoint.expected.x, 1e-3f);
        EXPECT_NEAR(node_->position().y, checkpoint.expected.y, 1e-3f);
    }
}

TEST_F(PropertyActionTest, MovesByAddUpAndKeepPositionsSetFromOutside) {
    node_->setPosition({0.0f, 0.0f});
    // Two actions write the same position at once. That works only if each adds its change since
    // its last step instead of setting start plus offset, which would wipe out the other's part.
    node_->runAction(MoveBy::create(1.0f, {60.0f, 0.0f}));
    node_->runAction(JumpBy::create(1.0f, {0.0f, 30.0f}, 10.0f, 1));
    runFrames(30);
    EXPECT_NEAR(node_->position().x, 30.0f, 1e-3f);
    EXPECT_NEAR(node_->position().y, 25.0f, 1e-3f);  // 15 along the line + 10 of hop
    // The shift lands between two steps and must survive: 30 + 1000 + the remaining 30 gives 1060.
    node_->setPosition(node_->position() + Vec2{1000.0f, 0.0f});
    runFrames(30);
    EXPECT_NEAR(node_->position().x, 1060.0f, 1e-3f);
    EXPECT_NEAR(node_->position().y, 30.0f, 1e-3f);
}

TEST_F(PropertyActionTest, ToActionsStartFromWhereTheNodeIsWhenTheyStart) {
    MoveTo* move = MoveTo::create(1.0f, {10.0f, 10.0f});
    node_->setPosition({50.0f, 50.0f});
    Node* later = runningNode();
    later->setPosition({-30.0f, 10.0f});
    // Holds the action across its first run. Without it the manager and the pool could drop the
    // last reference before the second runAction uses the pointer.
    RefPtr<MoveTo> kept(move);
    node_->runAction(move);
    runFrames(60);
    later->runAction(move);  // the same action again, now from another place
    runFrames(30);
    // The start is taken anew: halfway from -30 to 10 is -10. A start remembered from the first
    // run, 50, would give 30.
    EXPECT_NEAR(later->position().x, -10.0f, 1e-3f);
    runFrames(30);
    EXPECT_EQ(later->position(), (Vec2{10.0f, 10.0f}));
}

TEST_F(PropertyActionTest, ZeroDurationActsAtOnceInTheFirstStep) {
    // With no duration there is no fraction to divide out, so the first step must go straight to
    // the end. Two different factors show that each axis gets its own.
    node_->runAction(ScaleTo::createXY(0.0f, 0.5f, 0.25f));
    EXPECT_EQ(node_->scaleX(), 1.0f) << "nothing happens before the first step";
    runFrames(1);
    EXPECT_EQ(node_->scaleX(), 0.5f);
    EXPECT_EQ(node_->scaleY(), 0.25f);
    EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

TEST_F(PropertyActionTest, BadArgumentsAreRefusedWithALogLine) {
    LogCapture log;
    const float nan = std::nanf("");
    const float inf = INFINITY;
    // Each call has a single bad argument, so that argument alone must cause the refusal:
    // negative, NaN or infinite durations, values that are not finite, no jumps, or opacity
    // outside 0 to 255.
    EXPECT_EQ(MoveTo::create(-1.0f, {}), nullptr);
    EXPECT_EQ(MoveTo::create(nan, {}), nullptr);
    EXPECT_EQ(MoveBy::create(inf, {}), nullptr);
    EXPECT_EQ(MoveBy::create(1.0f, {nan, 0.0f}), nullptr);
    EXPECT_EQ(JumpBy::create(1.0f, {}, 10.0f, 0), nullptr);
    EXPECT_EQ(JumpTo::create(1.0f, {}, nan, 1), nullptr);
    EXPECT_EQ(ScaleTo::createXY(1.0f, 1.0f, inf), nullptr);
    EXPECT_EQ(ScaleBy::create(1.0f, nan), nullptr);
    EXPECT_EQ(RotateTo::create(1.0f, nan), nullptr);
    EXPECT_EQ(RotateBy::create(-0.1f, 10.0f), nullptr);
    // The opacity parameter takes these out-of-range numbers as they are; narrowed to a byte
    // first, 256 would arrive as 0 and pass.
    EXPECT_EQ(FadeTo::create(1.0f, 256), nullptr);
    EXPECT_EQ(FadeTo::create(1.0f, -1), nullptr);
    EXPECT_EQ(FadeIn::create(nan), nullptr);
    EXPECT_EQ(DelayTime::create(-2.0f), nullptr);
    // One line for each of the 14 refusals above, so a factory that logs twice or stays silent
    // fails here.
    EXPECT_EQ(log.count("petal.actions"), 14u);
    // The message names the class that was called and the value it turned down.
    EXPECT_TRUE(log.has("petal.actions", "JumpBy: refused 0 jumps"));
    EXPECT_TRUE(log.has("petal.actions", "FadeTo: refused opacity 256"));
    EXPECT_TRUE(log.has("petal.actions", "MoveTo: refused duration -1"));
}

}  // namespace
}  // namespace petal::test
