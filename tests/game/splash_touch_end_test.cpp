// The splash screen ends with the first touch that lifts on the play picture: fingers lifting
// after it in the same frame build no second home screen and start the music once.
#include "game/screen_test_support.h"
#include "screens/HomeScreen.h"
#include "screens/SplashActivity.h"

namespace game::test {
namespace {

using SplashEndTest = ScreenTest;

TEST_F(SplashEndTest, TwoFingersLiftingOnPlayInOneFrameOpenOneHomeScreen) {
    start(SplashActivity::scene());
    const petal::Vec2 play = viewPointFor({398.0f, 177.0f});
    const petal::Vec2 beside = viewPointFor({420.0f, 190.0f});
    director().queueTouch(petal::TouchPhase::Began, 1, play);
    director().queueTouch(petal::TouchPhase::Began, 2, beside);
    director().mainLoopStep();
    director().queueTouch(petal::TouchPhase::Ended, 1, play);
    director().queueTouch(petal::TouchPhase::Ended, 2, beside);
    director().mainLoopStep();
    director().mainLoopStep();

    ASSERT_NE(runningLayer<HomeScreen>(), nullptr);
    EXPECT_EQ(host_.countCalls("sendScreen"), 1u);
    const std::vector<std::string> start = {"playMusic BG.ogg loop", "setMusicVolume 10",
                                            "playEffect Tessaloo.ogg"};
    EXPECT_EQ(audioCalls(), start);
}

}  // namespace
}  // namespace game::test
