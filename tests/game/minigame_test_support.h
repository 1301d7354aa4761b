// Helpers for the mini-game tests: stand-ins for the chooser's, the frame's and Sum On's
// pictures at the asset pack's sizes, the home screen with its chooser open, and short ways to
// find a game's frame pieces.
#pragma once

#include <string>
#include <vector>

#include "game/screen_test_support.h"
#include "minigames/MiniGameFrame.h"
#include "minigames/MiniGame_LevelScreen.h"
#include "petal/menu.h"
#include "screens/HomeScreen.h"

namespace game::test {

/// The mini-game pictures whose sizes decide hits and layout.
inline std::vector<StandIn> miniGameStandIns() {
    std::vector<StandIn> pictures = {
        {"MiniGameLevel_cycle.png", 280, 260, kButtonColor},
        {"MiniGameLevel_shoot-balloon.png", 280, 260, kButtonColor},
        {"MiniGameLevel_sumon].png", 280, 260, kButtonColor},
        {"MiniGameLevel_shoot-jelly.png", 280, 260, kButtonColor},
        {"Count_3.png", 300, 300, {255, 0, 0, 255}},
        {"Count_2.png", 300, 300, {0, 255, 0, 255}},
        {"Count_1.png", 300, 300, {0, 0, 255, 255}},
        {"go.png", 300, 300, {255, 255, 0, 255}},
        {"Panel_penal.png", 280, 120, {120, 80, 200, 255}},
        {"Panel_score.png", 280, 120, {120, 80, 200, 255}},
        {"Panel_clock.png", 280, 90, {80, 160, 240, 255}},
        {"FallDown_Pause.png", 80, 80, kButtonColor},
        {"Pausegame_Box.png", 600, 720, {200, 180, 255, 255}},
        {"Pausegame_Close.png", 80, 80, kButtonColor},
        {"Pausegame_Button.png", 300, 100, {100, 220, 160, 255}},
        {"GameOver_Score.png", 300, 100, {250, 240, 120, 255}},
        {"Hint_ShootTheJellys.png", 500, 600, {240, 240, 240, 255}},
        {"Hint_BaloonHit.png", 500, 600, {240, 240, 240, 255}},
        {"Hint_Sumon.png", 500, 600, {240, 240, 240, 255}},
        {"Hint_Bycicle.png", 500, 600, {240, 240, 240, 255}},
        {"sumon_minigame_bg.png", 768, 1024, {250, 230, 200, 255}},
        {"sumon_target.png", 300, 140, {120, 80, 200, 255}},
        {"Color_box1.png", 134, 128, {250, 120, 170, 255}},
    };
    return pictures;
}

/// A ScreenTest with the mini-game stand-ins too.
class MiniGameTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        writeStandIns(miniGameStandIns());
    }

    /// The home screen past its touch delay with the chooser opened by its button.
    void openChooserFromHome() {
        start(HomeScreen::scene());
        home_ = runningLayer<HomeScreen>();
        ASSERT_NE(home_, nullptr);
        runFor(5.1);
        tap(kHomeMiniGameButton);
        runFor(0.1);
        ASSERT_NE(miniGame, nullptr);
        chooser_ = miniGame;
        forgetCalls();
    }

    /// Taps a chooser button and runs a frame so the pushed game runs.
    template <class Game>
    Game* enterGame(petal::Vec2 button) {
        tap(button);
        director().mainLoopStep();
        return runningLayer<Game>();
    }

    static constexpr petal::Vec2 kHomeMiniGameButton{194.0f, 366.0f};
    static constexpr petal::Vec2 kBicycleButton{240.0f, 650.0f};
    static constexpr petal::Vec2 kBalloonButton{530.0f, 650.0f};
    static constexpr petal::Vec2 kSumOnButton{240.0f, 360.0f};
    static constexpr petal::Vec2 kJellyButton{530.0f, 360.0f};
    static constexpr petal::Vec2 kChooserClose{630.0f, 850.0f};
    static constexpr petal::Vec2 kAnywhere{384.0f, 300.0f};

    HomeScreen* home_ = nullptr;
    MiniGame_LevelScreen* chooser_ = nullptr;
};

}  // namespace game::test
