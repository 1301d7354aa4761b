// reverse(): actions followed by their reverse bring the node back; "to" actions have none.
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

// Builds reversed actions and checks them either by effect, running forward and back and comparing
// snapshots of the node, or by structure, looking at the easing, parameter and inner action of the
// result. Actions that set an absolute value have no known starting point to return to, so for
// them reverse() gives null and logs why. Composites and wrappers pass that null outwards.
class ReverseTest : public ActionTest {};

// A copy by value of the properties the tested actions change, so it stays as it was while the
// node moves on.
struct NodeState {
    Vec2 position;
    float scaleX;
    float scaleY;
    float rotation;
    int opacity;
    bool visible;
};

NodeState stateOf(const Node& n) {
    return {n.position(), n.scaleX(), n.scaleY(), n.rotation(), n.opacity(), n.isVisible()};
}

// Floats come back only to within rounding, while opacity and visibility must match exactly.
void expectSameState(const NodeState& a, const NodeState& b) {
    EXPECT_NEAR(a.position.x, b.position.x, 1e-3f);
    EXPECT_NEAR(a.position.y, b.position.y, 1e-3f);
    EXPECT_NEAR(a.scaleX, b.scaleX, 1e-5f);
    EXPECT_NEAR(a.scaleY, b.scaleY, 1e-5f);
    EXPECT_NEAR(a.rotation, b.rotation, 1e-3f);
    EXPECT_EQ(a.opacity, b.opacity);
    EXPECT_EQ(a.visible, b.visible);
}

TEST_F(ReverseTest, AnActionThenItsReverseLeavesTheNodeAsItWas) {
    const struct {
        const char* name;
        // Returns the finite type because the test reads durations and puts both actions into a
        // Sequence.
        std::function<FiniteTimeAction*()> make;
    } cases[] = {
        {"MoveBy",
         [] {
             return MoveBy::create(0.5f, {40.0f, -25.0f});
         }},
        {"JumpBy",
         [] {
             return JumpBy::create(0.5f, {40.0f, 10.0f}, 30.0f, 2);
         }},
        {"ScaleBy", [] { return ScaleBy::createXY(0.5f, 2.0f, 0.5f); }},
        {"RotateBy", [] { return RotateBy::create(0.5f, -135.0f); }},
        {"FadeOut", [] { return FadeOut::create(0.5f); }},
        {"Hide", [] { return Hide::create(); }},
        {"DelayTime", [] { return DelayTime::create(0.5f); }},
        {"Sequence",
         [] {
             // Reversed, this shows the node, turns it by -45 and then moves it by -10.
             return Sequence::create({MoveBy::create(0.2f, {10.0f, 0.0f}),
                                      RotateBy::create(0.2f, 45.0f), Hide::create()});
         }},
        {"Spawn",
         [] {
             // Parts of different length: y goes 100, 120, 100 and the scale 1, 3, 1.
             return Spawn::create(
                 {MoveBy::create(0.3f, {0.0f, 20.0f}), ScaleBy::create(0.2f, 3.0f)});
         }},
        {"Repeat", [] { return Repeat::create(RotateBy::create(0.1f, 30.0f), 3); }},
        {"eased",
         [] {
             return EasedAction::createElasticOut(MoveBy::create(0.5f, {50.0f, 0.0f}), 0.4f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = runningNode();
        node->setPosition({100.0f, 100.0f});
        // The reverse of FadeOut fades up to 255 and not to a remembered value, so only a node
        // that starts at 255 comes back to where it was.
        node->setOpacity(255);
        const NodeState before = stateOf(*node);
        FiniteTimeAction* forward = c.make();
        // Taken before the forward action has run, so the reverse can depend only on the arguments
        // and not on anything seen while running.
        FiniteTimeAction* back = forward->reverse();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->duration(), forward->duration());
        node->runAction(Sequence::create({forward, back}));
        // Two seconds; the longest pair lasts 0.5 + 0.5 s, so every case is finished by then.
        runFrames(120);
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
        expectSameState(stateOf(*node), before);
    }
}

TEST_F(ReverseTest, FadeInAndShowReverseToTheirOpposites) {
    node_->setOpacity(0);
    node_->setVisible(false);
    node_->runAction(Sequence::create({FadeIn::create(0.2f), FadeIn::create(0.2f)->reverse(),
                                       Show::create(), Show::create()->reverse()}));
    // The first 0.2 s fade is 12 frames, so opacity peaks here, before the reversed fade takes it
    // down.
    runFrames(12);
    EXPECT_EQ(node_->opacity(), 255);
    // Twelve frames for the way down and one to spare; the two instant parts run after it and
    // leave the node hidden.
    runFrames(13);
    EXPECT_EQ(node_->opacity(), 0);
    EXPECT_FALSE(node_->isVisible());
}

TEST_F(ReverseTest, ReversedSequenceRunsItsPartsBackwardsAndKeepsItsCalls) {
    std::vector<std::string> trace;
    Sequence* forward = Sequence::create({CallFunc::create([&] { trace.push_back("first"); }),
                                          DelayTime::create(0.1f),
                                          CallFunc::create([&] { trace.push_back("second"); })});
    // Only the reverse runs. Each call keeps its function, and just the order changes; 10 frames
    // cover the 0.1 s wait, which takes 6.
    node_->runAction(forward->reverse());
    runFrames(10);
    EXPECT_EQ(trace, (std::vector<std::string>{"second", "first"}));
}

TEST_F(ReverseTest, ReverseOfAnEasingIsTheOppositeEasingWithTheSameParameter) {
    const struct {
        Easing easing;
        Easing opposite;
    } pairs[] = {
        {Easing::In, Easing::Out},
        {Easing::Out, Easing::In},
        {Easing::InOut, Easing::InOut},
        {Easing::BackIn, Easing::BackOut},
        {Easing::BackOut, Easing::BackIn},
        {Easing::BounceIn, Easing::BounceOut},
        {Easing::BounceOut, Easing::BounceIn},
        {Easing::ElasticIn, Easing::ElasticOut},
        {Easing::ElasticOut, Easing::ElasticIn},
    };
    for (const auto& pair : pairs) {
        // The same parameter goes to every easing, including those that do not use it, since
        // reverse() must carry it over in each case.
        EasedAction* eased =
            EasedAction::create(MoveBy::create(1.0f, {10.0f, 0.0f}), pair.easing, 0.45f);
        ASSERT_NE(eased, nullptr);
        EasedAction* back = eased->reverse();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->easing(), pair.opposite);
        EXPECT_EQ(back->parameter(), 0.45f);
        // The cast checks that the inner action is still a MoveBy and is null otherwise.
        auto* inner = dynamic_cast<MoveBy*>(back->inner());
        ASSERT_NE(inner, nullptr) << "the inner action is reversed too";
    }
}

TEST_F(ReverseTest, ToActionsAndPlaceHaveNoReverse) {
    LogCapture log;
    const struct {
        // Also the start of the expected log line, so it must match the name the action logs.
        const char* kind;
        std::function<Action*()> make;
    } cases[] = {
        {"MoveTo", [] { return MoveTo::create(1.0f, {}); }},
        {"JumpTo", [] { return JumpTo::create(1.0f, {}, 5.0f, 1); }},
        {"ScaleTo", [] { return ScaleTo::create(1.0f, 2.0f); }},
        {"RotateTo", [] { return RotateTo::create(1.0f, 20.0f); }},
        {"FadeTo", [] { return FadeTo::create(1.0f, 20); }},
        {"Place",
         [] {
             return Place::create({1.0f, 2.0f});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Without this a line from an earlier case would still be in the capture.
        log.clear();
        EXPECT_EQ(c.make()->reverse(), nullptr);
        EXPECT_TRUE(log.has("petal.actions", std::string(c.kind) + " has no reverse"));
    }
    log.clear();
    // Undoing a scale by 0 would need the factor 1/0.
    EXPECT_EQ(ScaleBy::create(1.0f, 0.0f)->reverse(), nullptr);
    // One part without a reverse is enough to refuse the whole sequence, even though the wait has
    // one.
    EXPECT_EQ(Sequence::create({DelayTime::create(1.0f), MoveTo::create(1.0f, {})})->reverse(),
              nullptr);
    EXPECT_EQ(RepeatForever::create(RotateTo::create(1.0f, 5.0f))->reverse(), nullptr);
    EXPECT_TRUE(log.has("petal.actions", "zero factor"));
    EXPECT_TRUE(log.has("petal.actions", "a Sequence with a part that has no reverse"));
}

}  // namespace
}  // namespace petal::test
