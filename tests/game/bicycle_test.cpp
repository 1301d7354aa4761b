// The bicycle ride through the real director, its fixed clock, a seeded random source and taps
// on the lane buttons: watches in every lane, riding through hurdles, the boost and what ends it,
// a ride lengthened past 60 seconds, and the lane buttons at the edges.
#include <functional>
#include <string>

#include "game/minigame_test_support.h"
#include "minigames/Bicycle_Playarea.h"
#include "minigames/MiniGameState.h"
#include "petal/label_bmfont.h"
#include "petal/label_ttf.h"
#include "petal/random_source.h"
#include "state/StoredKeys.h"

namespace game::test {
namespace {

// The ride's pictures at the asset pack's sizes: the rider's box and the things' boxes decide
// the hits.
const StandIn kRidePictures[] = {
    {"Bicycle_bg.png", 800, 1024, {120, 120, 120, 255}},
    {"char_ani_1.png", 170, 220, {250, 120, 170, 255}},
    {"tyre.png", 70, 70, {30, 30, 30, 255}},
    {"L10_Up.png", 140, 140, kButtonColor},
    {"L10_Down.png", 140, 140, kButtonColor},
    {"L10_Hurdle_1.png", 110, 110, {200, 60, 60, 255}},
    {"L10_Hurdle_2.png", 110, 110, {200, 60, 60, 255}},
    {"L10_Hurdle_3.png", 110, 110, {200, 60, 60, 255}},
    {"L10_Hurdle_4.png", 110, 110, {200, 60, 60, 255}},
    {"L10_Watch.png", 70, 70, {250, 220, 60, 255}},
    {"L10_aRROW.png", 100, 70, {60, 200, 90, 255}},
};

constexpr float kLayerScale = 0.85f;
constexpr petal::Vec2 kUpButton{160.0f, 200.0f};  // layer units, inside the button
constexpr petal::Vec2 kDownButton{634.0f, 200.0f};
constexpr float kParkedX = -1000000.0f;

class BicycleTest : public MiniGameTest {
  protected:
    void SetUp() override {
        MiniGameTest::SetUp();
        writeStandIns(kRidePictures);
    }

    /// A ride seeded with `seed`, the help picture dismissed by a tap and the countdown over.
    void startRide(uint64_t seed) {
        petal::RandomSource::shared().seed(seed);
        petal::SettingsStore::shared().setBool(StoredKey::kBicycleHelp, true);
        start(Bicycle_Playarea::scene());
        game_ = runningLayer<Bicycle_Playarea>();
        ASSERT_NE(game_, nullptr);
        director().mainLoopStep();
        tap(kAnywhere);  // the help picture
        runFor(4.05);
        ASSERT_TRUE(game_->started());
        forgetCalls();
    }

    /// Where layer point `p` is on the screen: the layer is drawn at 0.85 about the centre.
    static petal::Vec2 onScreen(petal::Vec2 p) {
        return {384.0f + (p.x - 384.0f) * kLayerScale, 512.0f + (p.y - 512.0f) * kLayerScale};
    }
    void tapUp() { tap(onScreen(kUpButton)); }
    void tapDown() { tap(onScreen(kDownButton)); }
    void rideToLane(int lane) {
        while (game_->lane() < lane) {
            tapUp();
        }
        while (game_->lane() > lane) {
            tapDown();
        }
    }

    /// Runs frames until `done` holds or `seconds` pass; true when it held.
    bool runUntil(const std::function<bool()>& done, double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (done()) {
                return true;
            }
            director().mainLoopStep();
        }
        return done();
    }

    /// The lane (1..3) whose row a thing at `y` stands on.
    static int laneOf(float y) {
        for (int lane = 1; lane <= 3; ++lane) {
            if (Bicycle_Playarea::inLaneWindow(lane, y)) {
                return lane;
            }
        }
        return 0;
    }
    /// The first thing of `kind` (lowest tag) in `lane`, once generated.
    static petal::Sprite* firstInLane(const std::vector<petal::Sprite*>& kind, int lane) {
        for (petal::Sprite* thing : kind) {
            if (laneOf(thing->position().y) == lane) {
                return thing;
            }
        }
        return nullptr;
    }
    static bool collected(const petal::Sprite* thing) {
        return !thing->isVisible() && thing->position().x < kParkedX / 2.0f;
    }
    int clock() const { return game_->remainingSeconds(); }

    Bicycle_Playarea* game_ = nullptr;
};

TEST_F(BicycleTest, BeforeTheRideTheRoadStandsAndTheFirstHurdleWaitsInTheBottomRow) {
    petal::SettingsStore::shared().setBool(StoredKey::kBicycleHelp, true);
    start(Bicycle_Playarea::scene());
    game_ = runningLayer<Bicycle_Playarea>();
    ASSERT_NE(game_, nullptr);
    runFor(3.0);  // the help picture stays
    EXPECT_FALSE(game_->started());
    EXPECT_FLOAT_EQ(game_->scale(), 0.85f);
    ASSERT_EQ(game_->hurdles().size(), 1u);
    EXPECT_EQ(game_->hurdles()[0]->position(), (petal::Vec2{2024.0f, 350.0f}));
    EXPECT_EQ(game_->hurdles()[0]->tag(), Bicycle_Playarea::kFirstHurdleTag);
    // The strip of four tiles, each starting where the one before it ends, 2 and 4 mirrored.
    const auto& tiles = game_->roadTiles();
    for (size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_FLOAT_EQ(tiles[i]->position().x, 960.0f * static_cast<float>(i));
        EXPECT_EQ(tiles[i]->isFlipX(), i % 2 == 1);
    }
    EXPECT_EQ(game_->rider()->position(), (petal::Vec2{263.0f, 420.0f}));
    // The tyres show: over the road, under the rider.
    for (const petal::Sprite* tyre : {game_->frontTyre(), game_->backTyre()}) {
        EXPECT_GT(tyre->zOrder(), game_->roadLayer()->zOrder());
        EXPECT_LT(tyre->zOrder(), game_->rider()->zOrder());
    }
}

TEST_F(BicycleTest, AWatchInEachLanePlaysItsSoundAddsFourSecondsAndShowsTheRisingLabel) {
    for (int lane = 1; lane <= 3; ++lane) {
        SCOPED_TRACE(lane);
        restartDirector();
        resetGameState();
        startRide(7);
        rideToLane(lane);
        petal::Sprite* watch = nullptr;
        ASSERT_TRUE(runUntil([&] { return (watch = firstInLane(game_->watches(), lane)); }, 20.0));
        int before = clock();
        petal::Vec2 at;
        forgetCalls();
        ASSERT_TRUE(runUntil(
            [&] {
                if (collected(watch)) {
                    return true;
                }
                before = clock();
                at = watch->position();
                return false;
            },
            45.0));
        EXPECT_EQ(effectPlays("time collect.ogg"), 1);
        EXPECT_EQ(clock(), before + 4);
        EXPECT_EQ(game_->clockLabel()->string(), std::to_string(before + 4));
        // The label rises 100 units from where the watch was, then goes.
        petal::LabelTTF* label = game_->bonusLabel();
        runFor(0.25);
        EXPECT_TRUE(label->isVisible());
        EXPECT_GT(label->position().y, at.y - 25.0f);
        runFor(0.3);
        EXPECT_NEAR(label->position().y, at.y + 100.0f, 25.0f);
        runFor(0.2);
        EXPECT_FALSE(label->isVisible());
    }
}

TEST_F(BicycleTest, RidingThroughAHurdleLeavesTheScoreAndTheHurdleCountsOncePastTheLeftEdge) {
    startRide(3);
    petal::Sprite* first = game_->hurdles()[0];  // bottom row, the rider's lane
    ASSERT_TRUE(runUntil([&] { return first->rotation() > 0.0f; }, 10.0));
    EXPECT_EQ(effectPlays("Cycle passing.ogg"), 1);
    EXPECT_EQ(Current_Level_Score, 0);
    runFor(0.2);
    EXPECT_EQ(Current_Level_Score, 0);
    EXPECT_FALSE(Bicycle_Playarea::inLaneWindow(1, first->position().y));
    EXPECT_EQ(effectPlays("Cycle passing.ogg"), 1);  // knocked over once only
    ASSERT_TRUE(runUntil([&] { return first->position().x < 0.0f; }, 5.0));
    runFor(0.55);
    EXPECT_EQ(Current_Level_Score, 1);
    EXPECT_EQ(game_->scoreLabel()->string(), "1");
}

TEST_F(BicycleTest, AnArrowsBoostEndsAtTheNextHurdle) {
    startRide(11);
    petal::Sprite* arrow = nullptr;
    ASSERT_TRUE(
        runUntil([&] { return !game_->arrows().empty() && (arrow = game_->arrows()[0]); }, 20.0));
    rideToLane(laneOf(arrow->position().y));
    runFor(0.25);  // the hurdle after the arrow is placed
    // The hurdle right after the arrow, and where it will be met.
    petal::Sprite* next = nullptr;
    for (petal::Sprite* hurdle : game_->hurdles()) {
        if (hurdle->position().x > arrow->position().x) {
            next = hurdle;
            break;
        }
    }
    ASSERT_NE(next, nullptr);
    // Two movers at once carry everything further in the same time.
    const float normalFrom = next->position().x;
    runFor(0.38);
    const float normal = normalFrom - next->position().x;
    ASSERT_TRUE(runUntil([&] { return collected(arrow); }, 30.0));
    EXPECT_TRUE(game_->boosted());
    const float boostFrom = next->position().x;
    runFor(0.38);
    EXPECT_GT(boostFrom - next->position().x, normal + 40.0f);
    rideToLane(laneOf(next->position().y));
    double boostedFor = 0.0;
    ASSERT_TRUE(runUntil(
        [&] {
            boostedFor += 1.0 / 60.0;
            return next->rotation() > 0.0f;
        },
        5.0));
    EXPECT_LT(boostedFor, 5.0);
    EXPECT_FALSE(game_->boosted());
}

TEST_F(BicycleTest, AnEarlyWatchTakesTheClockAboveSixtyAndEveryWatchLengthensTheRide) {
    // With this seed the first watch comes along within the ride's first seconds.
    startRide(82);
    petal::Sprite* first = nullptr;
    ASSERT_TRUE(
        runUntil([&] { return !game_->watches().empty() && (first = game_->watches()[0]); }, 2.0));
    rideToLane(laneOf(first->position().y));
    ASSERT_TRUE(runUntil([&] { return collected(first); }, 6.0));
    EXPECT_GT(clock(), 60);
    EXPECT_EQ(game_->clockLabel()->string(), std::to_string(clock()));
    const int left = clock();
    int later = 0;
    double played = 0.0;
    ASSERT_TRUE(runUntil(
        [&] {
            later = -1;
            for (const petal::Sprite* watch : game_->watches()) {
                later += collected(watch) ? 1 : 0;
            }
            played += 1.0 / 60.0;
            return game_->isGameOver();
        },
        300.0));
    // The ride lasted the seconds the clock had, plus 4 for every later watch.
    EXPECT_NEAR(played, left + 4 * later, 1.05);
    // The hurdles passed are the score offered to the high score (never written before).
    EXPECT_GT(Current_Level_Score, 0);
    EXPECT_EQ(game_->yourScoreLabel()->string(), std::to_string(Current_Level_Score));
    EXPECT_EQ(petal::SettingsStore::shared().getInt(StoredKey::kPlayareaHighScore),
              Current_Level_Score);
}

TEST_F(BicycleTest, TheRoadStillCoversTheWindowAfterItsTilesHaveWrappedManyTimes) {
    startRide(5);
    for (const double seconds : {5.0, 20.0, 40.0}) {
        SCOPED_TRACE(seconds);
        runFor(seconds == 5.0 ? 5.0 : 20.0);
        // The window's left edge, middle and right edge in layer units (drawn at 0.85).
        for (const float x : {-60.0f, 384.0f, 830.0f}) {
            SCOPED_TRACE(x);
            int covering = 0;
            for (const petal::Sprite* tile : game_->roadTiles()) {
                const petal::Rect box = tile->boundingBox();
                const float left = game_->roadLayer()->position().x + box.origin.x;
                covering += left <= x && x <= left + box.size.width ? 1 : 0;
            }
            EXPECT_GE(covering, 1);
        }
    }
}

TEST_F(BicycleTest, LaneButtonsAtTheEdgesOnlySound) {
    struct Case {
        int lane;
        bool up;
    };
    for (const Case c : {Case{1, false}, Case{3, true}}) {
        SCOPED_TRACE(c.lane);
        restartDirector();
        resetGameState();
        startRide(1);
        rideToLane(c.lane);
        runFor(0.5);
        const petal::Vec2 rider = game_->rider()->position();
        const float tyreY = game_->frontTyre()->position().y;
        petal::Node* button =
            c.up ? game_->upMenu()->children().front() : game_->downMenu()->children().front();
        const float scaleY = button->scaleY();
        forgetCalls();
        c.up ? tapUp() : tapDown();
        EXPECT_EQ(effectPlays("number press.ogg"), 1);
        EXPECT_EQ(game_->lane(), c.lane);
        EXPECT_EQ(game_->rider()->position(), rider);
        EXPECT_FLOAT_EQ(game_->frontTyre()->position().y, tyreY);
        runFor(0.05);
        EXPECT_FLOAT_EQ(button->scaleY(), scaleY);  // no press animation
    }
}

TEST_F(BicycleTest, EachLaneChangeMovesTheRiderAndTyresOneRow) {
    startRide(1);
    for (const int lane : {2, 3, 2, 1}) {
        SCOPED_TRACE(lane);
        rideToLane(lane);
        const float y = 420.0f + 140.0f * static_cast<float>(lane - 1);
        EXPECT_FLOAT_EQ(game_->rider()->position().y, y);
        EXPECT_FLOAT_EQ(game_->frontTyre()->position().y, y - 75.0f);
        EXPECT_FLOAT_EQ(game_->backTyre()->position().y, y - 75.0f);
    }
}

}  // namespace
}  // namespace game::test
