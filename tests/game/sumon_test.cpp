// Sum On through the real director and input: box taps, targets, clearing, the fresh pit, the
// physics (boxes upright, falling boxes tappable) and the clock while paused.
#include <algorithm>
#include <cmath>
#include <vector>

#include "game/minigame_test_support.h"
#include "minigames/AddBox.h"
#include "minigames/MiniGameState.h"
#include "minigames/PhysicsWorld.h"
#include "minigames/SumOn_Playarea.h"
#include "petal/label_bmfont.h"
#include "state/StoredKeys.h"

namespace game::test {
namespace {

class SumOnTest : public MiniGameTest {
  protected:
    void TearDown() override {
        SumOn_Playarea::setNextPit(std::nullopt);
        MiniGameTest::TearDown();
    }
    /// Sum On alone in a scene, help picture dismissed by a tap, pit built from `recipe`.
    void startSumOn(std::optional<SumOnPitRecipe> recipe = std::nullopt) {
        petal::SettingsStore::shared().setBool(StoredKey::kSumOnHelp, true);
        SumOn_Playarea::setNextPit(std::move(recipe));
        start(SumOn_Playarea::scene());
        game_ = runningLayer<SumOn_Playarea>();
        ASSERT_NE(game_, nullptr);
        director().mainLoopStep();
        tap(kAnywhere);  // the help picture
        forgetCalls();
    }
    /// Where box `index` is now (design units; the layer fills the window).
    petal::Vec2 boxAt(int index) const {
        return game_->boxes()[static_cast<size_t>(index)]->position();
    }
    void tapBox(int index) { tap(boxAt(index)); }

    SumOn_Playarea* game_ = nullptr;
};

TEST_F(SumOnTest, BoxesFallOntoTheFloorAndStayUpright) {
    startSumOn();
    const float startY = boxAt(0).y;
    runFor(10.0);
    EXPECT_LT(boxAt(0).y, startY - 50.0f);
    for (AddBox* box : game_->boxes()) {
        ASSERT_NE(box->getBody(), nullptr);
        EXPECT_NEAR(PhysicsWorld::rotationOf(box->getBody()), 0.0f, 1e-4f);
        EXPECT_FLOAT_EQ(PhysicsWorld::massOf(box->getBody()), 1.0f);
        EXPECT_GT(box->position().y, 150.0f);  // on or above the floor, never through it
    }
}

TEST_F(SumOnTest, TappingTheSameBoxTwiceAddsItOnce) {
    startSumOn(SumOnPitRecipe{.layout = 0, .values = {3, 4, 5}, .target = 7});
    tapBox(0);
    tapBox(0);
    EXPECT_EQ(game_->selectionSum(), 3);
    EXPECT_EQ(game_->boxes()[0]->opacity(), 100);
    EXPECT_EQ(effectPlays("number press.ogg"), 1);
}

TEST_F(SumOnTest, ReachingTheTargetClearsTheChosenBoxesAndOvershootingReleasesThem) {
    struct Case {
        int second;  // the box tapped after the 3
        bool clears;
    };
    for (const Case c : {Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.second);
        restartDirector();
        resetGameState();
        startSumOn(SumOnPitRecipe{.layout = 0, .values = {3, 4, 5}, .target = 7});
        const int seconds = var_timer;
        tapBox(0);
        tapBox(c.second);
        EXPECT_EQ(var_timer, seconds);
        AddBox* three = game_->boxes()[0];
        AddBox* other = game_->boxes()[static_cast<size_t>(c.second)];
        EXPECT_EQ(game_->selectionSum(), 0);
        if (c.clears) {
            EXPECT_EQ(var_score, 4);
            EXPECT_EQ(game_->scoreLabel()->string(), "4");
            for (AddBox* box : {three, other}) {
                EXPECT_FALSE(box->isExist());
                EXPECT_EQ(box->getBody(), nullptr);
                EXPECT_FALSE(box->isVisible());
            }
            EXPECT_EQ(game_->world().bodyCount(), 2);  // the ground and the 5
            EXPECT_TRUE(game_->twinOf(0)->isVisible());
            EXPECT_EQ(effectPlays("Partical.ogg"), 2);
            runFor(1.05);  // the next target, from the 5 alone
            EXPECT_EQ(game_->target(), 5);
        } else {
            EXPECT_EQ(var_score, 0);
            for (AddBox* box : {three, other}) {
                EXPECT_TRUE(box->isExist());
                EXPECT_EQ(box->opacity(), 255);
            }
            EXPECT_EQ(game_->target(), 7);
        }
    }
}

TEST_F(SumOnTest, ClearingTheLastBoxBuildsAFreshPitKeepingClockAndScore) {
    startSumOn(SumOnPitRecipe{.layout = 1, .values = {6}});
    EXPECT_EQ(game_->target(), 6);  // one box: the target is its value
    runFor(3.0);
    var_score = 10;
    const int seconds = var_timer;
    EXPECT_LT(seconds, kMiniGameSeconds);
    tapBox(0);
    EXPECT_EQ(var_score, 12);
    runFor(1.05);
    SumOn_Playarea* fresh = runningLayer<SumOn_Playarea>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, game_);
    EXPECT_EQ(fresh->boxes().size(), static_cast<size_t>(fresh->columns() * fresh->rows()));
    EXPECT_FALSE(fresh->helpMenu()->isVisible());  // play goes straight on
    // The clock may tick once in the frame the pit is cleared; then it carries on.
    const int carried = var_timer;
    EXPECT_GE(carried, seconds - 1);
    EXPECT_EQ(var_score, 12);
    EXPECT_EQ(fresh->clockLabel()->string(), std::to_string(carried));
    EXPECT_EQ(fresh->scoreLabel()->string(), "12");
    runFor(1.05);
    EXPECT_EQ(var_timer, carried - 1);
}

TEST_F(SumOnTest, ABoxTappedWhileFallingCountsLikeARestingOne) {
    startSumOn(SumOnPitRecipe{.layout = 0, .values = {3, 4, 5}, .target = 7});
    const float startY = boxAt(0).y;
    runFor(0.2);
    ASSERT_LT(boxAt(0).y, startY - 5.0f);  // on its way down
    tapBox(0);
    runFor(0.1);
    tapBox(1);
    EXPECT_EQ(var_score, 4);
}

TEST_F(SumOnTest, PausingStopsTheClockButNotTheBoxes) {
    startSumOn(SumOnPitRecipe{.layout = 0, .values = {3, 4, 5}, .target = 7});
    runFor(1.5);
    const int seconds = var_timer;
    tap(game_->pauseButton()->position());
    ASSERT_TRUE(game_->pauseLayer()->isVisible());
    const float y = boxAt(0).y;
    runFor(3.0);
    EXPECT_EQ(var_timer, seconds);
    EXPECT_LT(boxAt(0).y, y);
}

TEST_F(SumOnTest, BoxTapsWithinOneAndAHalfSecondsOfATargetAreIgnored) {
    startSumOn(SumOnPitRecipe{.layout = 0, .values = {3, 4, 2, 5}, .target = 7});
    runFor(2.0);
    tapBox(0);
    tapBox(1);
    ASSERT_EQ(var_score, 4);
    runFor(1.2);
    tapBox(2);
    EXPECT_EQ(game_->boxes()[2]->opacity(), 255);
    EXPECT_EQ(game_->selectionSum(), 0);
    tap(game_->pauseButton()->position());  // the pause button still works
    EXPECT_TRUE(game_->pauseLayer()->isVisible());
    tap(game_->closeMenu()->position());
    runFor(0.4);
    tapBox(2);
    EXPECT_EQ(game_->boxes()[2]->opacity(), 100);
}

// The four pits of the design: grid and walls (layout units).
struct PitCase {
    int layout;
    int columns;
    int rows;
    float leftWall;
    float rightWall;
};
constexpr PitCase kPitCases[] = {
    {0, 3, 3, 180.0f, 600.0f},
    {1, 4, 3, 120.0f, 668.0f},
    {2, 4, 4, 120.0f, 668.0f},
    {3, 3, 4, 180.0f, 600.0f},
};
constexpr float kCellWidth = 134.0f;  // the box's picture
constexpr float kCellHeight = 128.0f;

TEST_F(SumOnTest, EveryBoxStartsInsideItsPitAndFallsStraightDown) {
    for (const PitCase& pit : kPitCases) {
        SCOPED_TRACE(pit.layout);
        restartDirector();
        resetGameState();
        const std::vector<int> values(static_cast<size_t>(pit.columns * pit.rows), 5);
        startSumOn(SumOnPitRecipe{.layout = pit.layout, .values = values});
        ASSERT_EQ(game_->boxes().size(), values.size());
        std::vector<float> startX;
        for (size_t k = 0; k < values.size(); ++k) {
            const float x = boxAt(static_cast<int>(k)).x;
            EXPECT_GT(x - kCellWidth / 2.0f, pit.leftWall) << "box " << k;
            EXPECT_LT(x + kCellWidth / 2.0f, pit.rightWall) << "box " << k;
            startX.push_back(x);
        }
        runFor(1.0);
        for (size_t k = 0; k < values.size(); ++k) {
            EXPECT_NEAR(boxAt(static_cast<int>(k)).x, startX[k], 0.5f) << "box " << k;
        }
    }
}

// A box cannot turn: one pressed against a neighbour's side could rest on it over an emptied
// cell instead of falling.
TEST_F(SumOnTest, EmptyingACellUnderAFullColumnBringsEveryBoxAboveDownOneCell) {
    for (const PitCase& pit : kPitCases) {
        for (int column = 0; column < pit.columns; ++column) {
            SCOPED_TRACE(testing::Message() << "layout " << pit.layout << ", column " << column);
            restartDirector();
            resetGameState();
            // Only the bottom box of the column adds up to the target.
            std::vector<int> values(static_cast<size_t>(pit.columns * pit.rows), 1);
            values[static_cast<size_t>(column)] = 9;
            startSumOn(SumOnPitRecipe{.layout = pit.layout, .values = values, .target = 9});
            runFor(4.0);  // the pit settles
            std::vector<int> above;
            std::vector<float> restY;
            for (int row = 1; row < pit.rows; ++row) {
                above.push_back(column + row * pit.columns);
                restY.push_back(boxAt(above.back()).y);
            }
            tapBox(column);
            ASSERT_FALSE(game_->boxes()[static_cast<size_t>(column)]->isExist());

            std::vector<float> deepest(above.size(), 0.0f);
            for (int frame = 0; frame < 60; ++frame) {
                director().mainLoopStep();
                for (size_t i = 0; i < above.size(); ++i) {
                    deepest[i] = std::max(deepest[i], restY[i] - boxAt(above[i]).y);
                }
            }
            runFor(1.0);
            for (size_t i = 0; i < above.size(); ++i) {
                SCOPED_TRACE(testing::Message() << "box " << above[i]);
                EXPECT_GT(deepest[i], kCellHeight - 4.0f);  // down within the second
                const float y = boxAt(above[i]).y;
                EXPECT_NEAR(restY[i] - y, kCellHeight, 1.0f);
                runFor(0.5);
                EXPECT_NEAR(boxAt(above[i]).y, y, 0.25f);  // and at rest there
            }
        }
    }
}

}  // namespace
}  // namespace game::test
