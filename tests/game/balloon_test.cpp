// The balloon shooter through the real director and input, on a seeded random source: the bow
// turning about its anchor, the reload, popping by tag order, balloons above the window, the
// pause button, balloons leaving at the top and the game's end.
#include <cmath>
#include <vector>

#include "game/minigame_test_support.h"
#include "minigames/Bubblel_Shooter.h"
#include "petal/label_bmfont.h"
#include "petal/layer.h"
#include "petal/random_source.h"
#include "state/StoredKeys.h"

namespace game::test {
namespace {

// The pictures whose sizes decide the hits, at the asset pack's sizes.
const std::vector<StandIn>& balloonStandIns() {
    static const std::vector<StandIn> pictures = {
        {"Baloon_bg.png", 768, 1024, {150, 210, 250, 255}},
        {"Baloon_bow-1.png", 200, 200, {160, 100, 40, 255}},
        {"Baloong_rop.png", 200, 200, {250, 250, 250, 255}},
        {"Arroow.png", 170, 100, {200, 60, 140, 255}},
        {"CloseNormal.png", 32, 32, {0, 0, 0, 255}},
        {"57_size.png", 57, 57, {0, 255, 0, 255}},
        {"balloon1.png", 96, 150, {250, 60, 60, 255}},
        {"balloon2.png", 96, 150, {60, 60, 250, 255}},
        {"balloon3.png", 96, 150, {250, 250, 60, 255}},
    };
    return pictures;
}

constexpr const char* kBowSound = "Bow release.ogg";
constexpr const char* kPopSound = "balloon pop.ogg";
constexpr int kZone = Bubblel_Shooter::kFirstHitZoneTag;
constexpr int kBalloon = Bubblel_Shooter::kFirstBalloonTag;
constexpr int kShot = Bubblel_Shooter::kFirstShotTag;
constexpr int kArrow = Bubblel_Shooter::kFirstArrowTag;

class BalloonTest : public MiniGameTest {
  protected:
    void SetUp() override {
        MiniGameTest::SetUp();
        writeStandIns(balloonStandIns());
    }

    /// The shooter alone in a scene, help picture dismissed by a tap, countdown over: play has
    /// just started with the first balloon launched.
    void startShooter(uint64_t seed = 7) {
        petal::RandomSource::shared().seed(seed);
        petal::SettingsStore::shared().setBool(StoredKey::kBubbleHelp, true);
        start(Bubblel_Shooter::scene());
        game_ = runningLayer<Bubblel_Shooter>();
        ASSERT_NE(game_, nullptr);
        director().mainLoopStep();
        tap(kAnywhere);  // the help picture
        runFor(4.05);    // the countdown
        ASSERT_EQ(game_->balloonCount(), 1);
        forgetCalls();
    }

    petal::Node* tagged(int tag) const { return game_->childByTag(tag); }

    /// Taps `at` and returns where shot `k` is and how far it moves each frame.
    struct Flight {
        petal::Vec2 at;
        petal::Vec2 step;
        /// The point of the flight at height `y`.
        petal::Vec2 atHeight(float y) const { return at + step * ((y - at.y) / step.y); }
    };
    Flight shootAt(petal::Vec2 at, int k) {
        tap(at);
        const petal::Vec2 from = tagged(kShot + k)->position();
        director().mainLoopStep();
        return {from, tagged(kShot + k)->position() - from};
    }
    /// Stops hit zone `k` where it is asked to stay.
    void holdZone(int k, petal::Vec2 at) {
        petal::Node* zone = tagged(kZone + k);
        zone->stopAllActions();
        zone->setPosition(at);
    }
    static bool parked(const petal::Node* node) {
        return node->position() == Bubblel_Shooter::kParkedAt && !node->isVisible();
    }

    Bubblel_Shooter* game_ = nullptr;
};

TEST_F(BalloonTest, TheBowTurnsAboutItsAnchorTowardsTheFinger) {
    startShooter();
    const petal::Vec2 bow = game_->bow()->position();
    const petal::Vec2 pivot{138.24f, 225.28f};
    // The loaded arrow rests 65 degrees clockwise from straight up.
    struct Case {
        petal::Vec2 finger;
        float degrees;
    };
    const Case cases[] = {{{bow.x, 900.0f}, -65.0f},
                          {{bow.x + 500.0f, bow.y}, 25.0f},
                          {{bow.x + 400.0f, bow.y + 400.0f}, -20.0f}};
    director().queueTouch(petal::TouchPhase::Began, 1, viewPointFor(cases[0].finger));
    director().mainLoopStep();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        director().queueTouch(petal::TouchPhase::Moved, 1, viewPointFor(c.finger));
        director().mainLoopStep();
        EXPECT_NEAR(game_->bowLayer()->rotation(), c.degrees, 0.01f);
        const petal::Vec2 fixed = game_->bowLayer()->convertToWorldSpace(pivot);
        EXPECT_NEAR(fixed.x, pivot.x, 0.01f);
        EXPECT_NEAR(fixed.y, pivot.y, 0.01f);
    }
    director().queueTouch(petal::TouchPhase::Ended, 1, viewPointFor(cases[2].finger));
    director().mainLoopStep();
    EXPECT_EQ(game_->shotCount(), 1);  // moving only aims
    EXPECT_EQ(effectPlays(kBowSound), 1);
}

TEST_F(BalloonTest, TapsFasterThanTheReloadLooseOneArrowPerReload) {
    startShooter();
    tap({500.0f, 500.0f});
    ASSERT_EQ(game_->shotCount(), 1);
    EXPECT_FALSE(game_->loadedArrow()->isVisible());
    const float firstAim = game_->bowLayer()->rotation();
    EXPECT_FLOAT_EQ(tagged(kArrow)->rotation(), firstAim);
    EXPECT_FALSE(tagged(kShot)->isVisible());  // the hit point is invisible, the arrow is not
    EXPECT_TRUE(tagged(kArrow)->isVisible());

    runFor(0.5);
    tap({300.0f, 800.0f});  // still reloading: it only aims
    EXPECT_EQ(game_->shotCount(), 1);
    EXPECT_NE(game_->bowLayer()->rotation(), firstAim);
    EXPECT_FALSE(game_->canShoot());
    EXPECT_FALSE(game_->loadedArrow()->isVisible());
    runFor(0.1);  // 0.6 s after the shot: loaded again
    EXPECT_TRUE(game_->canShoot());
    EXPECT_TRUE(game_->loadedArrow()->isVisible());
    EXPECT_EQ(effectPlays(kBowSound), 1);

    // Four taps a second for three seconds: one arrow every three taps.
    forgetCalls();
    const int before = game_->shotCount();
    for (int i = 0; i < 12; ++i) {
        tap({450.0f, 650.0f});
        runFor(0.25 - 1.0 / 60.0);
    }
    EXPECT_EQ(game_->shotCount() - before, 4);
    EXPECT_EQ(effectPlays(kBowSound), 4);
    EXPECT_NE(tagged(kShot + before + 3), nullptr);
    EXPECT_NE(tagged(kArrow + before + 3), nullptr);
}

TEST_F(BalloonTest, AShotPopsABalloonOnScreenButNotOneAboveTheWindow) {
    struct Case {
        float height;  // of the hit zone, on the shot's flight
        bool pops;
    };
    for (const Case c : {Case{900.0f, true}, Case{1100.0f, false}}) {
        SCOPED_TRACE(c.height);
        restartDirector();
        startShooter();
        const Flight flight = shootAt({150.0f, 1000.0f}, 0);  // nearly straight up
        const petal::Vec2 at = flight.atHeight(c.height);
        holdZone(0, at);
        runFor(2.1);  // the whole flight
        EXPECT_EQ(game_->score(), c.pops ? 1 : 0);
        EXPECT_EQ(effectPlays(kPopSound), c.pops ? 1 : 0);
        EXPECT_EQ(game_->scoreLabel()->string(), c.pops ? "1" : "00");
        for (int tag : {kZone, kBalloon, kShot, kArrow}) {
            SCOPED_TRACE(tag);
            EXPECT_EQ(parked(tagged(tag)), c.pops);
        }
        if (!c.pops) {
            EXPECT_EQ(tagged(kZone)->position(), at);
            EXPECT_TRUE(tagged(kBalloon)->isVisible());
        }
    }
}

TEST_F(BalloonTest, AShotThroughTwoBalloonsPopsTheLowerTagOnly) {
    startShooter();
    runFor(1.0);
    ASSERT_EQ(game_->balloonCount(), 2);
    const Flight flight = shootAt({600.0f, 700.0f}, 0);
    const petal::Vec2 at = flight.atHeight(600.0f);
    holdZone(1, at);
    holdZone(0, at);
    runFor(2.1);
    EXPECT_EQ(game_->score(), 1);
    EXPECT_TRUE(parked(tagged(kZone)));
    EXPECT_TRUE(parked(tagged(kBalloon)));
    EXPECT_TRUE(parked(tagged(kShot)));
    EXPECT_EQ(tagged(kZone + 1)->position(), at);
    EXPECT_TRUE(tagged(kBalloon + 1)->isVisible());

    shootAt({600.0f, 700.0f}, 1);  // the same line: the second balloon's turn
    runFor(2.1);
    EXPECT_EQ(game_->score(), 2);
    EXPECT_TRUE(parked(tagged(kBalloon + 1)));
    EXPECT_TRUE(parked(tagged(kArrow + 1)));
    EXPECT_EQ(effectPlays(kPopSound), 2);
}

TEST_F(BalloonTest, ThePauseButtonNeverShoots) {
    startShooter();
    tap(game_->pauseButton()->position());
    EXPECT_TRUE(game_->pauseLayer()->isVisible());
    EXPECT_EQ(game_->shotCount(), 0);
    EXPECT_TRUE(game_->canShoot());
    tap(kAnywhere);  // the panel's background takes the tap
    EXPECT_EQ(game_->shotCount(), 0);
    EXPECT_EQ(effectPlays(kBowSound), 0);
    EXPECT_EQ(effectPlays("Button_Sound_5.ogg"), 1);

    tap(game_->closeMenu()->position());
    runFor(0.4);
    ASSERT_FALSE(game_->pauseLayer()->isVisible());
    const int shots = game_->shotCount();
    runFor(0.7);
    tap(game_->pauseButton()->position());  // loaded again, and still it only pauses
    EXPECT_EQ(game_->shotCount(), shots);
    EXPECT_TRUE(game_->pauseLayer()->isVisible());
}

TEST_F(BalloonTest, TouchesBeforePlayAndAfterTheGameNeitherAimNorShoot) {
    petal::SettingsStore::shared().setBool(StoredKey::kBubbleHelp, true);
    start(Bubblel_Shooter::scene());
    game_ = runningLayer<Bubblel_Shooter>();
    ASSERT_NE(game_, nullptr);
    director().mainLoopStep();
    tap(kAnywhere);  // the help picture
    runFor(1.0);
    tap({500.0f, 500.0f});  // during the countdown
    EXPECT_EQ(game_->shotCount(), 0);
    EXPECT_EQ(game_->bowLayer()->rotation(), 0.0f);
    runFor(3.1 + 60.0);
    ASSERT_TRUE(game_->isGameOver());
    tap({500.0f, 500.0f});
    EXPECT_EQ(game_->shotCount(), 0);
    EXPECT_EQ(game_->bowLayer()->rotation(), 0.0f);
}

TEST_F(BalloonTest, BalloonsRiseOnePerSecondAndLeaveAtTheTopUnpopped) {
    startShooter(2024);
    const petal::Node* first = tagged(kBalloon);
    const float x = first->position().x;
    while (game_->balloonCount() < 2) {
        director().mainLoopStep();
    }
    // Launched from below the window this frame (one frame's climb is at most 3.1 units), its
    // hit zone 40 units left of and above it.
    const petal::Vec2 second = tagged(kBalloon + 1)->position();
    const petal::Vec2 secondZone = tagged(kZone + 1)->position();
    EXPECT_NEAR(second.y, -100.0f, 3.2f);
    EXPECT_NEAR(secondZone.x, second.x - 40.0f, 0.2f);
    EXPECT_NEAR(secondZone.y, second.y + 40.0f, 0.1f);
    runFor(12.0);
    EXPECT_EQ(game_->balloonCount(), 14);
    for (int k = 0; k < game_->balloonCount(); ++k) {
        SCOPED_TRACE(k);
        const petal::Node* balloon = tagged(kBalloon + k);
        ASSERT_NE(balloon, nullptr);
        EXPECT_GE(balloon->position().x, 250.0f);
        EXPECT_LE(balloon->position().x, 700.0f);
        EXPECT_NE(tagged(kZone + k), nullptr);
    }
    // The longest climb is 12 s: the first balloon has left, and stays, with its hit zone.
    EXPECT_EQ(first->position(), petal::Vec2(x, 1200.0f));
    EXPECT_EQ(tagged(kZone)->position(), petal::Vec2(x, 1200.0f));
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(game_->score(), 0);
}

TEST_F(BalloonTest, AFullGameEndsWithTheBalloonsFrozenAndNothingRemoved) {
    startShooter(99);
    // A child tapping at the lowest balloon on screen three times a second.
    for (int i = 0; i < 180 && !game_->isGameOver(); ++i) {
        petal::Vec2 aim{450.0f, 600.0f};
        for (int k = 0; k < game_->balloonCount(); ++k) {
            const petal::Node* zone = tagged(kZone + k);
            if (zone->position().y > 100.0f && zone->position().y < aim.y) {
                aim = zone->position();
            }
        }
        tap(aim);
        runFor(1.0 / 3.0 - 1.0 / 60.0);
    }
    runFor(1.0);
    ASSERT_TRUE(game_->isGameOver());
    const int balloons = game_->balloonCount();
    EXPECT_GE(balloons, 60);
    EXPECT_LE(balloons, 61);
    std::vector<petal::Vec2> where;
    for (int k = 0; k < balloons; ++k) {
        where.push_back(tagged(kBalloon + k)->position());
    }
    runFor(3.0);
    for (int k = 0; k < balloons; ++k) {
        EXPECT_EQ(tagged(kBalloon + k)->position(), where[static_cast<size_t>(k)]);
    }
    int popped = 0;
    for (int k = 0; k < balloons; ++k) {
        popped += parked(tagged(kBalloon + k));
    }
    EXPECT_EQ(game_->score(), popped);
    EXPECT_GT(popped, 0);
    for (int k = 0; k < game_->shotCount(); ++k) {
        EXPECT_NE(tagged(kShot + k), nullptr);
        EXPECT_NE(tagged(kArrow + k), nullptr);
    }
}

}  // namespace
}  // namespace game::test
