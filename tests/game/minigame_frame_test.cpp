// The mini-game chooser, the countdown and the frame the four games share, through the real
// director and input from the home screen: opening and closing the chooser, the pushed games and
// where they pop back to, the help picture and its keys, the countdown's beats, the pause panel
// and the clock, game over and the high score, restart and quit.
#include <functional>
#include <optional>
#include <string>

#include "app/ScreenList.h"
#include "game/minigame_test_support.h"
#include "minigames/Bicycle_Playarea.h"
#include "minigames/Bubblel_Shooter.h"
#include "minigames/MiniGameState.h"
#include "minigames/ShootTheJelly_Playarea.h"
#include "minigames/StartMini.h"
#include "minigames/SumOn_Playarea.h"
#include "petal/label_bmfont.h"
#include "petal/sprite.h"
#include "petal/text_cache.h"
#include "petal/texture_cache.h"
#include "petal/transition.h"
#include "state/StoredKeys.h"

namespace game::test {
namespace {

// One game's column: its button, class, keys and whether it counts down.
struct GameCase {
    const char* name;
    petal::Vec2 button;
    const char* helpKey;
    const char* highScoreKey;
    bool countdown;
};
const GameCase kGames[] = {
    {"Bicycle_Playarea", {240.0f, 650.0f}, "BicycleHelp", "PlayareaHighScore", true},
    {"Bubblel_Shooter", {530.0f, 650.0f}, "BubbleHelp", "BubbleShooterHighScore", true},
    {"SumOn_Playarea", {240.0f, 360.0f}, "SumOnHelp", "SumOn_PlayareaHighScore", false},
    {"ShootTheJelly_Playarea", {530.0f, 360.0f}, "ShootJellyHelp", "ShootTheJellyHighScore", true},
};

class MiniGameFrameTest : public MiniGameTest {
  protected:
    /// The running game's frame, or null.
    MiniGameFrame* game() const { return runningLayer<MiniGameFrame>(); }
    /// The class name of the running scene's layer (from the game's screen list).
    std::string runningName() const {
        const ScreenEntry* entry = screenEntryOf(runningLayer<petal::Node>());
        return entry != nullptr ? std::string(entry->name) : std::string();
    }
    /// Enters `game` from the open chooser and dismisses its help picture.
    MiniGameFrame* enterAndDismissHelp(const GameCase& game) {
        tap(game.button);
        director().mainLoopStep();
        tap(kAnywhere);
        return this->game();
    }
    /// From a fresh start: the home screen's chooser, then `game` entered and its help dismissed.
    MiniGameFrame* enterAfresh(const GameCase& game) {
        restartDirector();
        resetGameState();
        openChooserFromHome();
        return enterAndDismissHelp(game);
    }
    /// Where the pause button of the running game is, in window units.
    petal::Vec2 pauseButtonAt() const { return worldPosition(game()->pauseButton()); }
    /// Where `node` sits in the window (the bicycle's layer is scaled about its centre).
    static petal::Vec2 worldPosition(const petal::Node* node) {
        return node->parent()->convertToWorldSpace(node->position());
    }
};

TEST_F(MiniGameFrameTest, ClosingTheChooserFromHomeBringsTheHostButtonsBack) {
    openChooserFromHome();
    EXPECT_EQ(isOpenMore, 1);
    tap(kChooserClose);
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"showMore", "mainScreenTrue"}));
    EXPECT_EQ(effectPlays("Button_Sound_5.ogg"), 1);
    EXPECT_EQ(isOpenMore, 0);
    EXPECT_EQ(chooser_->position(), MiniGame_LevelScreen::kClosedPosition);
    EXPECT_EQ(chooser_->parent(), home_);  // moved away, not removed
}

TEST_F(MiniGameFrameTest, BackgroundAndPanelTapsDoNothingAndMakeNoSound) {
    openChooserFromHome();
    for (const petal::Vec2 at :
         {petal::Vec2{30.0f, 30.0f}, petal::Vec2{384.0f, 505.0f}, petal::Vec2{384.0f, 180.0f}}) {
        tap(at);
        runFor(0.2);
    }
    EXPECT_TRUE(hostCalls().empty());
    EXPECT_TRUE(audioCalls().empty());
    EXPECT_EQ(director().sceneCount(), 1u);
    EXPECT_EQ(chooser_->position(), petal::Vec2{});
    EXPECT_EQ(isOpenMore, 1);
}

TEST_F(MiniGameFrameTest, ASecondChooserOpensAfterTheFirstIsClosed) {
    openChooserFromHome();
    MiniGame_LevelScreen* first = chooser_;
    tap(kChooserClose);
    tap(kHomeMiniGameButton);
    runFor(0.1);
    ASSERT_NE(miniGame, nullptr);
    EXPECT_NE(miniGame, first);
    EXPECT_EQ(miniGame->position(), petal::Vec2{});
    EXPECT_EQ(first->position(), MiniGame_LevelScreen::kClosedPosition);
    EXPECT_EQ(isOpenMore, 1);
    // The new one works: its Sum On button pushes the game.
    tap(kSumOnButton);
    director().mainLoopStep();
    EXPECT_EQ(runningName(), "SumOn_Playarea");
}

TEST_F(MiniGameFrameTest, EachButtonPushesItsGameAndQuitOrBackPopsToTheChooser) {
    for (const GameCase& c : kGames) {
        SCOPED_TRACE(c.name);
        restartDirector();
        resetGameState();
        petal::SettingsStore::shared().setBool(c.helpKey, false);
        openChooserFromHome();
        petal::Scene* homeScene = director().runningScene();

        tap(c.button);
        director().mainLoopStep();
        EXPECT_EQ(runningName(), c.name);
        EXPECT_EQ(director().sceneCount(), 2u);
        EXPECT_EQ(effectPlays("Button_Sound_5.ogg"), 1);
        ASSERT_NE(game(), nullptr);
        EXPECT_TRUE(game()->helpMenu()->isVisible());  // the chooser marked every help key
        EXPECT_TRUE(petal::SettingsStore::shared().getBool(c.helpKey));
        EXPECT_EQ(hostCalls(),
                  (std::vector<std::string>{"sendScreen Tessaloo_" + std::string(c.name),
                                            "mainScreenFalse"}));

        // Quit from the pause panel.
        tap(kAnywhere);
        EXPECT_FALSE(petal::SettingsStore::shared().getBool(c.helpKey));
        runFor(c.countdown ? 4.1 : 0.1);
        tap(pauseButtonAt());
        ASSERT_TRUE(game()->pauseLayer()->isVisible());
        forgetCalls();
        tap(worldPosition(game()->quitMenu()));
        director().mainLoopStep();
        EXPECT_EQ(director().runningScene(), homeScene);
        EXPECT_EQ(miniGame, chooser_);
        EXPECT_EQ(chooser_->position(), petal::Vec2{});
        EXPECT_TRUE(petal::SettingsStore::shared().getBool(c.helpKey));
        EXPECT_EQ(hostCalls(), std::vector<std::string>{"showInterstitialAd"});

        // The back key, in the help picture.
        tap(c.button);
        director().mainLoopStep();
        ASSERT_EQ(runningName(), c.name);
        tap(kAnywhere);
        pressBack();
        director().mainLoopStep();
        EXPECT_EQ(director().runningScene(), homeScene);
        EXPECT_EQ(director().sceneCount(), 1u);
        EXPECT_TRUE(petal::SettingsStore::shared().getBool(c.helpKey));
        EXPECT_EQ(var_timer, kMiniGameSeconds);
        EXPECT_EQ(var_score, 0);
    }
}

TEST_F(MiniGameFrameTest, WhileTheChooserIdlesEachGamesPicturesAndCaptionsAreMadeReady) {
    for (const GameCase& c : kGames) {
        SCOPED_TRACE(c.name);
        restartDirector();
        resetGameState();
        openChooserFromHome();
        runFor(1.0);
        EXPECT_EQ(director().idleTaskCount(), 0u);
        const int64_t decoded = petal::TextureCache::filesDecoded();
        const uint64_t laidOut = petal::TextCache::shared().stats().misses;
        tap(c.button);
        director().mainLoopStep();
        ASSERT_EQ(runningName(), c.name);
        EXPECT_EQ(petal::TextureCache::filesDecoded(), decoded) << "a picture decoded on entry";
        EXPECT_EQ(petal::TextCache::shared().stats().misses, laidOut)
            << "a label laid out on entry";
    }
}

TEST_F(MiniGameFrameTest, EachGameLaysOutItsDisplayAndPausesAsItsColumnSays) {
    struct Layout {
        const char* name;
        petal::Vec2 pauseButton;  // in the game layer
        float layerScale;
        bool pausesOnLift;  // the pause button reacts when the finger lifts, not when it lands
    };
    const Layout layouts[] = {
        {"Bicycle_Playarea", {700.0f, 1020.0f}, 0.85f, false},
        {"Bubblel_Shooter", {650.0f, 970.0f}, 1.0f, false},
        {"SumOn_Playarea", {650.0f, 970.0f}, 1.0f, false},
        {"ShootTheJelly_Playarea", {650.0f, 970.0f}, 1.0f, true},
    };
    for (size_t i = 0; i < std::size(layouts); ++i) {
        const Layout& l = layouts[i];
        SCOPED_TRACE(l.name);
        restartDirector();
        resetGameState();
        openChooserFromHome();
        MiniGameFrame* frame = enterAndDismissHelp(kGames[i]);
        ASSERT_EQ(runningName(), l.name);
        EXPECT_EQ(frame->pauseButton()->position(), l.pauseButton);
        EXPECT_FLOAT_EQ(frame->scaleX(), l.layerScale);
        runFor(kGames[i].countdown ? 4.1 : 0.1);

        const petal::Vec2 at = pauseButtonAt();
        director().queueTouch(petal::TouchPhase::Began, 1, viewPointFor(at));
        director().mainLoopStep();
        EXPECT_EQ(frame->pauseLayer()->isVisible(), !l.pausesOnLift);
        director().queueTouch(petal::TouchPhase::Ended, 1, viewPointFor(at));
        director().mainLoopStep();
        EXPECT_TRUE(frame->pauseLayer()->isVisible());
    }
}

TEST_F(MiniGameFrameTest, TwoGameTapsInOneFramePushOneGame) {
    openChooserFromHome();
    for (const petal::Vec2 at : {kSumOnButton, kJellyButton}) {
        director().queueTouch(petal::TouchPhase::Began, 1, viewPointFor(at));
        director().queueTouch(petal::TouchPhase::Ended, 1, viewPointFor(at));
    }
    director().mainLoopStep();
    director().mainLoopStep();
    EXPECT_EQ(director().sceneCount(), 2u);
    EXPECT_EQ(runningName(), "SumOn_Playarea");
    EXPECT_EQ(effectPlays("Button_Sound_5.ogg"), 1);
    pressBack();
    director().mainLoopStep();
    EXPECT_EQ(runningLayer<HomeScreen>(), home_);
}

TEST_F(MiniGameFrameTest, HelpShowsOnEveryEntryFromTheChooserButNotAfterARestart) {
    openChooserFromHome();
    const GameCase& jelly = kGames[3];
    for (int entry = 0; entry < 2; ++entry) {
        tap(jelly.button);
        director().mainLoopStep();
        ASSERT_NE(game(), nullptr);
        EXPECT_TRUE(game()->helpMenu()->isVisible()) << "entry " << entry;
        EXPECT_EQ(game()->countdown(), nullptr);
        tap(kAnywhere);
        EXPECT_NE(game()->countdown(), nullptr);
        pressBack();
        director().mainLoopStep();
    }
    tap(jelly.button);
    director().mainLoopStep();
    tap(kAnywhere);
    runFor(4.1);
    tap(pauseButtonAt());
    tap(worldPosition(game()->restartMenu()));
    EXPECT_NE(dynamic_cast<petal::TransitionFade*>(director().runningScene()), nullptr);
    runFor(MiniGameFrame::kRestartFadeSeconds + 0.1);
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(runningName(), jelly.name);
    EXPECT_FALSE(game()->helpMenu()->isVisible());
    EXPECT_NE(game()->countdown(), nullptr);  // straight to the countdown
    EXPECT_EQ(director().sceneCount(), 2u);   // still over the chooser's scene
}

TEST_F(MiniGameFrameTest, CountdownSaysGoAtThreeAndAHalfShowsGoLaterAndPlayStartsAtFour) {
    openChooserFromHome();
    MiniGameFrame* frame = enterAndDismissHelp(kGames[3]);
    ASSERT_NE(frame, nullptr);
    const StartMini* countdown = frame->countdown();
    ASSERT_NE(countdown, nullptr);
    EXPECT_TRUE(shows(countdown->numberSprite(), "Count_3.png"));
    struct Beat {
        double at;  // seconds after the countdown was made
        const char* picture;
        int goSaid;
        bool playing;
    };
    const Beat beats[] = {
        {0.45, "Count_3.png", 0, false}, {0.55, "Count_3.png", 0, false},
        {1.25, "Count_2.png", 0, false}, {2.45, "Count_1.png", 0, false},
        {3.45, "Count_1.png", 0, false}, {3.55, "Count_1.png", 1, false},
        {3.65, "go.png", 1, false},      {3.95, "go.png", 1, false},
        {4.05, "go.png", 1, true},       {6.0, "go.png", 1, true},
    };
    double now = 0.0;
    for (const Beat& beat : beats) {
        runFor(beat.at - now);
        now = beat.at;
        SCOPED_TRACE(beat.at);
        EXPECT_TRUE(shows(countdown->numberSprite(), beat.picture));
        EXPECT_EQ(effectPlays("Go.ogg"), beat.goSaid);
        EXPECT_EQ(frame->isScheduled(&MiniGameFrame::TimerMethod), beat.playing);
        EXPECT_EQ(countdown->position() == frame->rules().countdownParking, beat.playing);
    }
    EXPECT_EQ(effectPlays("Three_3.ogg"), 1);
    EXPECT_EQ(effectPlays("Two_2.ogg"), 1);
    EXPECT_EQ(effectPlays("One_1.ogg"), 1);
    EXPECT_EQ(countdown->soundStep(), 4);
}

// The bicycle's layer is drawn at 0.85 about the centre, so the upper part of its pause button
// lies outside the countdown's background, which takes every other tap. A pause opened there
// lay under the countdown: its buttons were the countdown's, and nothing answered.
TEST_F(MiniGameFrameTest, ThePauseButtonWaitsForPlayAndItsPanelThenAnswers) {
    // Points of the pause button, as fractions of its picture: the centre and near the top.
    const petal::Vec2 spots[] = {{0.5f, 0.5f}, {0.5f, 0.9f}, {0.2f, 0.95f}};
    for (const GameCase& c : kGames) {
        SCOPED_TRACE(c.name);
        MiniGameFrame* frame = enterAfresh(c);
        ASSERT_NE(frame, nullptr);
        const auto spotAt = [frame](petal::Vec2 fraction) {
            const petal::Size size = frame->pauseButton()->contentSize();
            return frame->pauseButton()->convertToWorldSpace(
                {size.width * fraction.x, size.height * fraction.y});
        };
        if (c.countdown) {
            forgetCalls();
            double now = 0.0;  // seconds since the countdown began
            for (const double at : {0.5, 2.0, 3.7}) {
                runFor(at - now);
                now = at;
                for (const petal::Vec2 spot : spots) {
                    SCOPED_TRACE(testing::Message() << at << " s, " << spotAt(spot).y);
                    tap(spotAt(spot));
                    now += 1.0 / 60.0;
                    EXPECT_FALSE(frame->pauseLayer()->isVisible());
                }
            }
            EXPECT_EQ(effectPlays("pop up_2.ogg"), 0);
            runFor(4.05 - now);
            EXPECT_TRUE(frame->isScheduled(&MiniGameFrame::TimerMethod));  // play begins on time
            EXPECT_EQ(frame->countdown()->position(), frame->rules().countdownParking);
        }
        // Once play has begun the button pauses from any of its spots, and the panel answers.
        for (const petal::Vec2 spot : spots) {
            tap(spotAt(spot));
            ASSERT_TRUE(frame->pauseLayer()->isVisible());
            tap(worldPosition(frame->closeMenu()));
            ASSERT_FALSE(frame->pauseLayer()->isVisible());
        }
        tap(spotAt(spots[1]));
        tap(worldPosition(frame->quitMenu()));
        director().mainLoopStep();
        EXPECT_EQ(runningLayer<HomeScreen>(), home_);
    }
}

TEST_F(MiniGameFrameTest, PausingAndClosingRepeatedlyLeavesTheRemainingSecondsAlone) {
    for (const GameCase& c : kGames) {
        SCOPED_TRACE(c.name);
        MiniGameFrame* frame = enterAfresh(c);
        runFor(c.countdown ? 4.0 + 2.5 : 2.5);
        const int seconds = frame->remainingSeconds();
        EXPECT_LT(seconds, kMiniGameSeconds);
        for (int round = 0; round < 4; ++round) {
            tap(pauseButtonAt());
            ASSERT_TRUE(frame->pauseLayer()->isVisible());
            runFor(3.0);
            tap(worldPosition(frame->closeMenu()));
            ASSERT_FALSE(frame->pauseLayer()->isVisible());
        }
        EXPECT_EQ(frame->remainingSeconds(), seconds);
        EXPECT_EQ(frame->clockLabel()->string(), std::to_string(seconds));
        runFor(1.05);
        EXPECT_EQ(frame->remainingSeconds(), seconds - 1);  // the clock runs again
    }
}

TEST_F(MiniGameFrameTest, GameOverStoresABeatenHighScoreOnlyAndOffersOnlyQuitAtY350) {
    // Stored before, score made, stored after.
    struct Score {
        int stored;
        int made;
        int after;
        bool written;
    };
    const Score scores[] = {{0, 6, 6, true}, {7, 7, 7, false}, {9, 4, 9, false}};
    for (const GameCase& c : kGames) {
        if (c.name == std::string("Bicycle_Playarea")) {
            continue;  // the ride counts its own score (bicycle_test.cpp covers its game over)
        }
        for (const Score& s : scores) {
            SCOPED_TRACE(std::string(c.name) + " stored " + std::to_string(s.stored));
            restartDirector();
            resetGameState();
            petal::SettingsStore::shared().setInt(c.highScoreKey, s.stored);
            openChooserFromHome();
            MiniGameFrame* frame = enterAndDismissHelp(c);
            frame->setScore(s.made);
            int writes = 0;
            petal::SettingsStore::shared().setChangeObserver(
                [&](const petal::SettingChange& change) {
                    writes += change.key == c.highScoreKey;
                });
            runFor((c.countdown ? 4.0 : 0.0) + kMiniGameSeconds + 0.5);
            petal::SettingsStore::shared().setChangeObserver({});

            ASSERT_TRUE(frame->isGameOver());
            EXPECT_EQ(writes, s.written ? 1 : 0);
            EXPECT_EQ(petal::SettingsStore::shared().getInt(c.highScoreKey), s.after);
            EXPECT_EQ(frame->highScoreLabel()->string(), std::to_string(s.after));
            EXPECT_EQ(frame->yourScoreLabel()->string(), std::to_string(s.made));
            EXPECT_TRUE(frame->highScoreBox()->isVisible());
            EXPECT_FALSE(frame->closeMenu()->isVisible());
            EXPECT_FALSE(frame->restartMenu()->isVisible());
            EXPECT_EQ(frame->quitMenu()->position().y, MiniGameFrame::kGameOverQuitY);

            // Taps on the old close and restart places do nothing; quit pops.
            tap(worldPosition(frame->closeMenu()));
            tap(worldPosition(frame->restartMenu()));
            director().mainLoopStep();
            EXPECT_EQ(runningName(), c.name);
            tap(worldPosition(frame->quitMenu()));
            director().mainLoopStep();
            EXPECT_EQ(runningLayer<HomeScreen>(), home_);
        }
    }
}

}  // namespace
}  // namespace game::test
