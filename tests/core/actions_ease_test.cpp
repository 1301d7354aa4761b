// Easing curves against hand-worked textbook values, and eased actions on a node.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/actions_test_fixture.h"
#include "petal/action_ease.h"
#include "petal/actions_interval.h"
#include "support/log_capture.h"

namespace petal::test {
namespace {

// Checks easing at two levels: easeProgress is called directly on plain numbers, then EasedAction
// wraps a move on a running node and frames are stepped by hand. The curve tests need no node and
// stand outside the fixture. The action tests rely on the pinned curve ends, since a move lands on
// its exact target only if the last progress is exactly 1.
class EaseTest : public ActionTest {};

// Values worked out by hand from the formulas (s = 1.70158; bounce 7.5625 / 2.75).
TEST(EasingCurve, MatchesTheTextbookFormulas) {
    // Out takes the inverse exponent, so parameter 2 at t 0.25 gives 0.25^(1/2) = 0.5. BackIn at
    // 0.5 is 0.25 * (2.70158 * 0.5 - 1.70158) = -0.0876975. The In forms of bounce and elastic
    // mirror the Out forms: 1 - 0.765625 = 0.234375.
    const struct {
        Easing easing;
        // Exponent for In, Out and InOut, period for the elastic curves; back and bounce rows pass
        // 0.
        float parameter;
        float t;
        double expected;
    } cases[] = {
        {Easing::In, 2.0f, 0.5f, 0.25},
        {Easing::In, 3.0f, 0.5f, 0.125},
        {Easing::Out, 2.0f, 0.25f, 0.5},
        {Easing::InOut, 2.0f, 0.25f, 0.125},
        {Easing::InOut, 2.0f, 0.75f, 0.875},
        {Easing::BackIn, 0.0f, 0.5f, -0.0876975},
        {Easing::BackOut, 0.0f, 0.5f, 1.0876975},
        {Easing::BounceOut, 0.0f, 0.25f, 0.47265625},
        {Easing::BounceOut, 0.0f, 0.5f, 0.765625},
        {Easing::BounceOut, 0.0f, 0.9f, 0.988125},
        {Easing::BounceOut, 0.0f, 0.98f, 0.989275},
        {Easing::BounceIn, 0.0f, 0.5f, 0.234375},
        {Easing::ElasticOut, 0.3f, 0.1f, 1.25},
        {Easing::ElasticOut, 0.3f, 0.5f, 1.015625},
        {Easing::ElasticOut, 0.5f, 0.25f, 1.0 + std::pow(2.0, -2.5)},
        {Easing::ElasticIn, 0.3f, 0.5f, -0.015625},
        {Easing::ElasticIn, 0.3f, 0.9f, -0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "easing " << static_cast<int>(c.easing) << " at t " << c.t);
        // The call takes t before the parameter, the other way round from the table's columns.
        EXPECT_NEAR(easeProgress(c.easing, c.t, c.parameter), c.expected, 1e-5);
    }
}

TEST(EasingCurve, EndsArePinnedExactly) {
    const Easing all[] = {Easing::In,        Easing::Out,       Easing::InOut,
                          Easing::BackIn,    Easing::BackOut,   Easing::BounceIn,
                          Easing::BounceOut, Easing::ElasticIn, Easing::ElasticOut};
    for (const Easing easing : all) {
        SCOPED_TRACE(static_cast<int>(easing));
        EXPECT_EQ(easeProgress(easing, 0.0f, 0.3f), 0.0f);
        // The bare elastic-out formula misses 1 here: with period 0.3 it gives 1 + 2^-10 * 0.5,
        // about 1.0005, so the end has to be set and not computed.
        EXPECT_EQ(easeProgress(easing, 1.0f, 0.3f), 1.0f);
        EXPECT_EQ(easeProgress(easing, -0.5f, 0.3f), 0.0f);
        EXPECT_EQ(easeProgress(easing, 1.5f, 0.3f), 1.0f);
        // NaN compares false with every bound, so range checks alone may let it through; it must
        // give the start value.
        EXPECT_EQ(easeProgress(easing, std::nanf(""), 0.3f), 0.0f);
    }
}

TEST_F(EaseTest, EasedMovesFollowTheCurveAndEndOnTheirValue) {
    const struct {
        const char* name;
        // A plain function pointer carries no default arguments, so the elastic row wraps its
        // factory in a lambda to get the default period.
        EasedAction* (*make)(IntervalAction*);
        float middle;  // x at 0.5 s of a move from 0 to 100
        float least;   // smallest x seen on the way
        float most;    // largest x seen on the way
    } cases[] = {
        {"back-out overshoots", EasedAction::createBackOut, 108.76975f, 0.0f, 110.001f},
        {"back-in pulls back first", EasedAction::createBackIn, -8.76975f, -10.001f, 100.0f},
        {"bounce-out never passes the end", EasedAction::createBounceOut, 76.5625f, 0.0f, 100.0f},
        {"elastic-out with the default period",
         [](IntervalAction* a) { return EasedAction::createElasticOut(a); }, 101.5625f, 0.0f,
         137.32f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = runningNode();
        node->setPosition({0.0f, 0.0f});
        node->runAction(c.make(MoveTo::create(1.0f, {100.0f, 0.0f})));
        float least = 0.0f;
        float most = 0.0f;
        for (int frame = 1; frame <= 60; ++frame) {
            runFrames(1);
            least = std::min(least, node->position().x);
            most = std::max(most, node->position().x);
            // Frame 30 of 60 is t = 0.5, so the expected x is 100 times the curve's value there.
            if (frame == 30) {
                EXPECT_NEAR(node->position().x, c.middle, 1e-2f);
            }
        }
        EXPECT_EQ(node->position().x, 100.0f);
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
        EXPECT_GE(least, c.least);
        EXPECT_LE(most, c.most);
    }
}

TEST_F(EaseTest, ElasticPeriodIsInUnitsOfTheDuration) {
    // Elastic-in with period 0.8 over 1 s (the drawing panel closing): at t = 0.5 the curve is
    // -2^-5 sin((-0.5 - 0.2) 2 pi / 0.8).
    node_->setPosition({0.0f, 0.0f});
    node_->runAction(EasedAction::createElasticIn(MoveTo::create(1.0f, {0.0f, 1000.0f}), 0.8f));
    runFrames(30);
    // -0.7 / 0.8 of a turn is -315 degrees, whose sine is 0.7071, so y is about -0.0221 * 1000 =
    // -22.1: the node is still behind its start at half time.
    const double expected =
        -std::pow(2.0, -5.0) * std::sin(-0.7 * 2.0 * std::numbers::pi / 0.8) * 1000.0;
    EXPECT_NEAR(node_->position().y, expected, 0.05);
    runFrames(30);
    EXPECT_EQ(node_->position().y, 1000.0f);
}

TEST_F(EaseTest, BadEasingArgumentsAreRefused) {
    LogCapture log;
    EXPECT_EQ(EasedAction::createBackOut(nullptr), nullptr);
    EXPECT_EQ(EasedAction::createElasticOut(DelayTime::create(1.0f), 0.0f), nullptr);
    EXPECT_EQ(EasedAction::createElasticIn(DelayTime::create(1.0f), std::nanf("")), nullptr);
    EXPECT_EQ(EasedAction::createIn(DelayTime::create(1.0f), -2.0f), nullptr);
    // Each refusal logs exactly one line; a period of 0 would otherwise be a divisor in the
    // elastic formula.
    EXPECT_EQ(log.count("petal.actions"), 4u);
    EXPECT_NE(EasedAction::create(DelayTime::create(1.0f), Easing::BounceOut, 0.0f), nullptr)
        << "curves without a parameter ignore it";
}

}  // namespace
}  // namespace petal::test
