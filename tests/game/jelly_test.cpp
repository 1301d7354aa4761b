// The jelly shooter through the real director and input: the girl's motions, the aiming and
// firing zones, one shot in the air below 612, bursts, the hit ceiling at 900, the losing line
// at 350, firing on after the finger leaves the zone, and the draw calls of a whole game.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "game/minigame_test_support.h"
#include "minigames/ShootTheJelly_Playarea.h"
#include "petal/director.h"
#include "petal/label_bmfont.h"
#include "petal/menu.h"
#include "petal/random_source.h"
#include "petal/sprite.h"
#include "render/gl_fixture.h"
#include "state/StoredKeys.h"

namespace game::test {
namespace {

using Jelly = ShootTheJelly_Playarea;

// Girl parts as the asset pack draws them; the gun's size places the muzzle.
const StandIn kJellyStandIns[] = {
    {"shootjelly_bg.png", 768, 1024, {183, 156, 245, 255}},
    {"shootjelly_shoes.png", 100, 250, {90, 60, 40, 255}},
    {"shootjelly_cloth.png", 120, 250, {250, 120, 170, 255}},
    {"shootjelly_left_hand.png", 260, 260, {250, 210, 180, 255}},
    {"shootjelly_right_hand.png", 120, 250, {250, 210, 180, 255}},
    {"shootjelly_gun.png", 60, 260, {60, 60, 60, 255}},
    {"shootjelly_hair.png", 150, 330, {138, 75, 42, 255}},
    {"CloseNormal.png", 32, 32, {255, 255, 255, 255}},
    {"Phase2_ball.png", 30, 30, {255, 240, 120, 255}},
};
constexpr int kJellyWidth = 110;
constexpr int kJellyHeight = 100;

// Straight up from the hair: the girl does not turn, shots fly up from x 430 towards x 384.
constexpr petal::Vec2 kFireStraightUp{393.0f, 600.0f};
constexpr float kMuzzleX = 430.0f;

class JellyTest : public MiniGameTest {
  protected:
    void SetUp() override {
        MiniGameTest::SetUp();
        writeStandIns(kJellyStandIns);
        for (int k = 1; k <= 11; ++k) {
            writeColoredPicture(assetRoot() + "/jellie_" + std::to_string(k) + ".png", kJellyWidth,
                                kJellyHeight, {120, 220, 120, 255});
        }
        petal::RandomSource::shared().seed(17);
    }
    /// The jelly shooter alone in a scene, help picture dismissed by a tap; `toPlay` also waits
    /// out the countdown.
    void startJelly(bool toPlay = true) {
        petal::SettingsStore::shared().setBool(StoredKey::kShootJellyHelp, true);
        start(Jelly::scene());
        game_ = runningLayer<Jelly>();
        ASSERT_NE(game_, nullptr);
        director().mainLoopStep();
        tap(kAnywhere);  // the help picture
        if (toPlay) {
            runFor(4.05);
        }
        forgetCalls();
    }
    void down(petal::Vec2 at) {
        director().queueTouch(petal::TouchPhase::Began, 1, viewPointFor(at));
        director().mainLoopStep();
    }
    void moveTo(petal::Vec2 at) {
        director().queueTouch(petal::TouchPhase::Moved, 1, viewPointFor(at));
        director().mainLoopStep();
    }
    void up(petal::Vec2 at) {
        director().queueTouch(petal::TouchPhase::Ended, 1, viewPointFor(at));
        director().mainLoopStep();
    }
    /// Drops one jelly now and holds it still at `at`.
    petal::Sprite* jellyAt(petal::Vec2 at) {
        game_->Create_Jelly(0.0f);
        petal::Sprite* jelly = game_->jellies().back();
        jelly->stopAllActions();
        jelly->setPosition(at);
        return jelly;
    }
    size_t shotCount() const { return game_->shots().size(); }
    float rotation() const { return game_->characterLayer()->rotation(); }

    Jelly* game_ = nullptr;
};

TEST_F(JellyTest, TheGirlBreathesWhenCalmAndBobsHarderWhileTouched) {
    startJelly();
    const auto& parts = game_->girlParts();
    petal::Sprite* shoes = parts[0];
    petal::Sprite* dress = parts[1];
    petal::Sprite* gun = parts[4];
    EXPECT_FLOAT_EQ(parts[2]->rotation(), 35.0f);
    EXPECT_EQ(dress->zOrder(), 10);
    // The character layer turns about (384, 102.4).
    const petal::Vec2 pivot = game_->characterLayer()->convertToWorldSpace({384.0f, 102.4f});
    game_->characterLayer()->setRotation(30.0f);
    const petal::Vec2 turned = game_->characterLayer()->convertToWorldSpace({384.0f, 102.4f});
    EXPECT_NEAR(turned.x, pivot.x, 0.01f);
    EXPECT_NEAR(turned.y, pivot.y, 0.01f);
    game_->characterLayer()->setRotation(0.0f);

    // The span each part sweeps over `seconds`, frame by frame.
    struct Sweep {
        float shoesLow = 1e9f, shoesHigh = -1e9f, gunLow = 1e9f, gunHigh = -1e9f, dressMax = 0.0f;
    };
    auto sweep = [&](double seconds) {
        Sweep s;
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            director().mainLoopStep();
            s.shoesLow = std::min(s.shoesLow, shoes->position().y);
            s.shoesHigh = std::max(s.shoesHigh, shoes->position().y);
            s.gunLow = std::min(s.gunLow, gun->position().y);
            s.gunHigh = std::max(s.gunHigh, gun->position().y);
            s.dressMax = std::max(s.dressMax, dress->scaleX());
        }
        return s;
    };
    const Sweep calm = sweep(1.2);  // between fixed heights: y - 2 and y + 2, y + 3 and y - 3
    EXPECT_NEAR(calm.shoesLow, 229.0f, 0.05f);
    EXPECT_NEAR(calm.shoesHigh, 233.0f, 0.05f);
    EXPECT_NEAR(calm.gunLow, 268.0f, 0.05f);
    EXPECT_NEAR(calm.gunHigh, 274.0f, 0.05f);
    EXPECT_NEAR(calm.dressMax, 1.05f, 0.005f);

    down({393.0f, 950.0f});  // above the firing zone: aims only
    const Sweep excited = sweep(1.2);
    EXPECT_GT(excited.shoesHigh - excited.shoesLow, calm.shoesHigh - calm.shoesLow + 1.0f);
    EXPECT_GT(excited.gunHigh - excited.gunLow, calm.gunHigh - calm.gunLow + 1.0f);
    EXPECT_GT(excited.dressMax, 1.06f);
    EXPECT_EQ(shotCount(), 0u);

    up({393.0f, 950.0f});  // calm again: back in place, idle only
    EXPECT_NEAR(shoes->position().y, 231.0f, 0.2f);
    EXPECT_NEAR(gun->position().y, 271.0f, 0.2f);
    const Sweep after = sweep(1.2);
    EXPECT_NEAR(after.shoesLow, 229.0f, 0.05f);
    EXPECT_NEAR(after.shoesHigh, 233.0f, 0.05f);
    EXPECT_LT(after.dressMax, 1.051f);
}

TEST_F(JellyTest, TheTouchesHeightDecidesAimingAndFiring) {
    struct Case {
        float y;
        bool aims;
        bool fires;
    };
    for (const Case c :
         {Case{300.0f, false, false}, Case{311.0f, true, true}, Case{600.0f, true, true},
          Case{869.0f, true, true}, Case{870.0f, true, false}, Case{1000.0f, true, false}}) {
        SCOPED_TRACE(c.y);
        restartDirector();
        startJelly();
        const petal::Vec2 at{593.0f, c.y};
        down(at);
        const float expected =
            std::atan2(at.x - 393.0f, at.y - 169.0f) * 180.0f / 3.14159265f;  // from the hair
        EXPECT_NEAR(rotation(), c.aims ? expected : 0.0f, 0.01f);
        EXPECT_EQ(shotCount(), c.fires ? 1u : 0u);
        EXPECT_EQ(effectPlays("gun shot.ogg"), c.fires ? 1 : 0);
        up(at);
    }
}

TEST_F(JellyTest, ContinuousFiringLeavesANewShotOnlyWhenTheLastPasses612) {
    startJelly();
    down(kFireStraightUp);
    ASSERT_EQ(shotCount(), 1u);
    const petal::Vec2 shotStart = game_->shots()[0]->position();
    EXPECT_NEAR(shotStart.x, kMuzzleX, 0.5f);
    int waitingFrames = 0;  // frames the newest shot has been past 612 without a new one
    for (int frame = 0; frame < 300; ++frame) {
        const size_t before = shotCount();
        const float lastY = game_->shots().back()->position().y;
        moveTo(kFireStraightUp + petal::Vec2{static_cast<float>(frame % 2), 0.0f});
        if (shotCount() > before) {
            EXPECT_EQ(shotCount(), before + 1) << "frame " << frame;
            EXPECT_GE(game_->shots()[before - 1]->position().y, 612.0f) << "frame " << frame;
            waitingFrames = 0;
        } else if (lastY >= 612.0f) {
            ++waitingFrames;
            EXPECT_LE(waitingFrames, 1) << "frame " << frame;
        }
    }
    // 5 s at a climb of about 600 units a second from y 377: a shot about every half second.
    EXPECT_GE(shotCount(), 8u);
    EXPECT_LE(shotCount(), 12u);
    const size_t fired = shotCount();
    up(kFireStraightUp);
    EXPECT_FALSE(game_->isFiringContinuously());
    runFor(2.0);
    EXPECT_EQ(shotCount(), fired);
    EXPECT_EQ(effectPlays("gun shot.ogg"), static_cast<int>(fired));
}

TEST_F(JellyTest, ABurstScoresFreesTheGunAndASecondJellyInTheWaySurvives) {
    startJelly();
    petal::Sprite* first = jellyAt({420.0f, 520.0f});
    petal::Sprite* second = jellyAt({420.0f, 520.0f});
    down(kFireStraightUp);
    for (int frame = 0; frame < 60 && first->isVisible(); ++frame) {
        moveTo(kFireStraightUp);
    }
    ASSERT_FALSE(first->isVisible());
    petal::Sprite* used = game_->shots()[0];
    EXPECT_FALSE(used->isVisible());
    EXPECT_EQ(first->position(), Jelly::kParking);
    EXPECT_EQ(used->position(), Jelly::kParking);
    EXPECT_TRUE(second->isVisible());  // one shot bursts one jelly, the lowest tag
    EXPECT_EQ(first->tag(), Jelly::kFirstJellyTag);
    EXPECT_EQ(game_->score(), 2);
    EXPECT_EQ(game_->scoreLabel()->string(), "2");
    EXPECT_EQ(effectPlays("Monster  kill (1).ogg") + effectPlays("Monster  kill (2).ogg"), 1);

    // The used-up shot counts as far away: the next leaves at once, and bursts the second.
    moveTo(kFireStraightUp);
    ASSERT_EQ(shotCount(), 2u);
    EXPECT_LT(game_->shots()[1]->position().y, 612.0f);
    for (int frame = 0; frame < 60 && second->isVisible(); ++frame) {
        moveTo(kFireStraightUp);
    }
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(game_->score(), 4);
    // Burst jellies and shots stay in the layer, parked, and are never hit again.
    runFor(0.5);
    EXPECT_EQ(game_->score(), 4);
    EXPECT_EQ(game_->childByTag(Jelly::kFirstJellyTag), first);
    EXPECT_EQ(game_->childByTag(Jelly::kFirstShotTag), used);
    up(kFireStraightUp);
}

TEST_F(JellyTest, AJellyAbove900CannotBeHit) {
    struct Case {
        float y;
        bool bursts;
    };
    for (const Case c : {Case{899.0f, true}, Case{900.0f, false}, Case{960.0f, false}}) {
        SCOPED_TRACE(c.y);
        restartDirector();
        startJelly();
        petal::Sprite* jelly = jellyAt({400.0f, c.y});
        tap(kFireStraightUp);
        runFor(2.1);  // the whole flight, up to y 1500
        EXPECT_EQ(!jelly->isVisible(), c.bursts);
        EXPECT_EQ(game_->score(), c.bursts ? 2 : 0);
        if (!c.bursts) {
            EXPECT_NEAR(game_->shots()[0]->position().y, 1500.0f, 0.5f);  // straight through
        }
    }
}

TEST_F(JellyTest, AJellyAt350EndsTheGameAtOnceWithEveryJellyHiddenAndOnlyQuit) {
    startJelly();
    down({393.0f, 950.0f});  // a finger held above the firing zone all along: aims only
    float lowest = 2000.0f;
    for (int frame = 0; frame < 60 * 30 && !game_->isGameOver(); ++frame) {
        for (petal::Sprite* jelly : game_->jellies()) {
            lowest = std::min(lowest, jelly->position().y);
        }
        director().mainLoopStep();
    }
    ASSERT_TRUE(game_->isGameOver());
    EXPECT_GT(lowest, 350.0f - 2.7f);  // not ended early
    float ender = 2000.0f;
    for (petal::Sprite* jelly : game_->jellies()) {
        ender = std::min(ender, jelly->position().y);
        EXPECT_FALSE(jelly->isVisible());
    }
    EXPECT_LE(ender, 350.0f);
    // The frame step sees the jelly's move of the frame before: the game ends in the next
    // frame at the latest (a jelly falls at most 1100 / 7 / 60 = 2.7 a frame).
    EXPECT_GT(ender, 350.0f - 2.0f * 2.7f);
    EXPECT_GE(game_->jellies().size(), 2u);
    EXPECT_GT(game_->remainingSeconds(), 0);  // the clock had not run out
    EXPECT_TRUE(game_->pauseLayer()->isVisible());
    EXPECT_FALSE(game_->closeMenu()->isVisible());
    EXPECT_FALSE(game_->restartMenu()->isVisible());
    EXPECT_TRUE(game_->quitMenu()->isVisible());
    EXPECT_FLOAT_EQ(game_->quitMenu()->position().y, 350.0f);

    // Every timer stopped: no more jellies, the clock stands still, touches do not fire.
    const size_t dropped = game_->jellies().size();
    const std::string clock = game_->clockLabel()->string();
    runFor(4.0);
    EXPECT_EQ(game_->jellies().size(), dropped);
    EXPECT_EQ(game_->clockLabel()->string(), clock);
    // The held finger moving into the firing zone fires nothing now, nor does a new tap.
    for (int frame = 0; frame < 30; ++frame) {
        moveTo(kFireStraightUp);
    }
    EXPECT_FALSE(game_->isFiringContinuously());
    up(kFireStraightUp);
    tap(kFireStraightUp);
    EXPECT_EQ(shotCount(), 0u);
}

TEST_F(JellyTest, DraggingOutOfTheFiringZoneKeepsFiringUntilTheTouchEnds) {
    struct Case {
        petal::Vec2 to;
        bool turns;  // above 870 she still aims; below 311 she does not
    };
    for (const Case c : {Case{{600.0f, 950.0f}, true}, Case{{600.0f, 200.0f}, false}}) {
        SCOPED_TRACE(c.to.y);
        restartDirector();
        startJelly();
        down(kFireStraightUp);
        moveTo(kFireStraightUp);
        ASSERT_TRUE(game_->isFiringContinuously());
        moveTo(c.to);
        const float expected = std::atan2(c.to.x - 393.0f, c.to.y - 169.0f) * 180.0f / 3.14159265f;
        EXPECT_NEAR(rotation(), c.turns ? expected : 0.0f, 0.01f);
        runFor(3.0);
        EXPECT_TRUE(game_->isFiringContinuously());
        EXPECT_GE(shotCount(), 4u);
        const size_t fired = shotCount();
        up(c.to);
        runFor(2.0);
        EXPECT_EQ(shotCount(), fired);
    }
}

TEST_F(JellyTest, ThePauseButtonOpensThePanelWhenTheTouchEndsAndNeverShoots) {
    startJelly();
    const petal::Vec2 pause = game_->pauseButton()->position();
    down(pause);
    EXPECT_FALSE(game_->pauseLayer()->isVisible());
    up(pause);
    EXPECT_TRUE(game_->pauseLayer()->isVisible());
    EXPECT_EQ(shotCount(), 0u);
    EXPECT_EQ(effectPlays("Button_Sound_5.ogg"), 1);
}

TEST_F(JellyTest, AWholeGameStaysWithin50DrawCallsDrawsNoParkedSpriteAndEndsByTheClock) {
    petal::test::SharedGl& gl = petal::test::SharedGl::get();
    ASSERT_TRUE(gl.context && gl.renderer) << "no headless GL context";
    ASSERT_TRUE(gl.context->makeCurrent());
    // Real muzzle flashes and bursts, so that their draw calls count too.
    const std::filesystem::path particles = TEST_DATA_DIR "/particles";
    for (const char* name : {"Ice_particle1.plist", "Explosion.plist"}) {
        std::filesystem::copy_file(particles / "burst.plist", assetRoot() + "/" + name);
    }
    std::filesystem::copy_file(particles / "white_dot.png", assetRoot() + "/white_dot.png");
    director().setRenderer(gl.renderer.get());
    startJelly();
    // The finger follows the lowest jelly in the firing zone (sweeping when there is none) for
    // the whole game, lifted now and then, so the clock ends it.
    int maxDrawCalls = 0;
    int frames = 0;
    down(kFireStraightUp);
    for (; frames < 60 * 61 && !game_->isGameOver(); ++frames) {
        const petal::Sprite* lowest = nullptr;
        for (const petal::Sprite* jelly : game_->jellies()) {
            if (jelly->isVisible() && jelly->position().y < 860.0f &&
                (lowest == nullptr || jelly->position().y < lowest->position().y)) {
                lowest = jelly;
            }
        }
        const float phase = static_cast<float>(frames % 240) / 240.0f;
        const petal::Vec2 at =
            lowest != nullptr
                ? petal::Vec2{lowest->position().x, std::max(lowest->position().y, 400.0f)}
                : petal::Vec2{150.0f + 470.0f * std::abs(2.0f * phase - 1.0f), 650.0f};
        if (frames % 240 == 239) {
            up(at);
            down(at);
        } else {
            moveTo(at);
        }
        const petal::RenderStats& stats = director().frameStats().render;
        maxDrawCalls = std::max(maxDrawCalls, stats.drawCalls);
        // Hidden sprites are never handed to the renderer; shown ones above the window are
        // handed over and culled.
        int aboveWindow = 0;
        for (const auto* list : {&game_->jellies(), &game_->shots()}) {
            for (const petal::Sprite* sprite : *list) {
                aboveWindow += sprite->isVisible() && sprite->position().y > 1100.0f;
            }
        }
        ASSERT_LE(stats.spritesDrawn, stats.spritesVisited - aboveWindow) << "frame " << frames;
    }
    EXPECT_LE(maxDrawCalls, 50);
    EXPECT_GT(game_->score(), 0);
    // The clock ended it: the jellies still falling vanish, and only quit is left.
    ASSERT_TRUE(game_->isGameOver());
    EXPECT_EQ(game_->remainingSeconds(), 0);
    size_t falling = 0;
    for (const petal::Sprite* jelly : game_->jellies()) {
        falling += jelly->position() != Jelly::kParking;
        EXPECT_FALSE(jelly->isVisible());
    }
    EXPECT_GT(falling, 0u);
    EXPECT_FALSE(game_->restartMenu()->isVisible());
    EXPECT_FLOAT_EQ(game_->quitMenu()->position().y, 350.0f);
}

}  // namespace
}  // namespace game::test
