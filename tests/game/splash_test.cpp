/*
 * Runs the app up to its splash screen and checks what is placed there, which touches lead on to
 * the home screen and what the back key does. The fixture writes the pictures and starts the app;
 * the tests then feed touches or keys to the director and read the result from the running layer,
 * the sound records and the host calls. A scene change shows only after a further main loop step.
 */
#include <algorithm>

#include "app/GameApplication.h"
#include "game/game_test_support.h"
#include "host/HostClasses.h"
#include "petal/sprite.h"
#include "screens/HomeScreen.h"
#include "screens/SplashActivity.h"

namespace game::test {
namespace {

class SplashTest : public DirectorTest {
  protected:
    void SetUp() override {
        DirectorTest::SetUp();
        // The pictures have to be on disk before run() brings up the splash scene, as the play
        // picture's size decides which touches hit.
        writeAssetPicture("splash_zorbly_portarit.png", 96, 128);
        writeAssetPicture("play_portrait.png", 200, 100);  // covers x 298..498, y 127..227
        ASSERT_TRUE(app_.run());
        // Drops the calls made during launch, so the back key test can compare the whole list.
        host_.clearCalls();
    }

    GameApplication app_;
};

TEST_F(SplashTest, BuildsTheTwoPicturesAtTheirPlaces) {
    SplashActivity* splash = runningLayer<SplashActivity>();
    ASSERT_NE(splash, nullptr);
    ASSERT_EQ(splash->children().size(), 2u);
    EXPECT_EQ(splash->children()[0]->position(), (petal::Vec2{384.0f, 512.0f}));
    EXPECT_EQ(splash->children()[1], splash->playSprite());
    EXPECT_EQ(splash->playSprite()->position(), (petal::Vec2{398.0f, 177.0f}));
    EXPECT_EQ(splash->playSprite()->scaleX(), 1.0f);
    EXPECT_EQ(splash->playSprite()->scaleY(), 1.0f);
}

TEST_F(SplashTest, OnlyATouchEndingOnThePlayPictureOpensTheHomeScreen) {
    struct Case {
        const char* what;
        petal::Vec2 from, to;
        bool opensHome;
    };
    // Only the end point decides: (299, 128) is one unit inside the play picture's corner, while
    // (510, 177) lies 12 past its right edge at 498.
    const Case cases[] = {
        {"tap on play", {398.0f, 177.0f}, {398.0f, 177.0f}, true},
        {"tap on the play picture's corner", {299.0f, 128.0f}, {299.0f, 128.0f}, true},
        {"starts on play, ends outside", {398.0f, 177.0f}, {398.0f, 400.0f}, false},
        {"starts outside, ends on play", {100.0f, 900.0f}, {450.0f, 200.0f}, true},
        {"tap beside play", {510.0f, 177.0f}, {510.0f, 177.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A case that opens the home screen leaves it running, so each case starts from a reset
        // director, with the view set up again before a new splash scene runs.
        director().reset();
        ASSERT_TRUE(director().view().setFrameSize(kFrame));
        director().view().setDesignResolutionSize({768.0f, 1024.0f},
                                                  petal::ResolutionPolicy::ExactFit);
        ASSERT_TRUE(director().runWithScene(SplashActivity::scene()));
        audio_.clearRecords();

        touch(c.from, c.to);
        director().mainLoopStep();  // the replacement takes effect

        if (c.opensHome) {
            // The splash screen's own sound calls come first; the home screen's set-up follows.
            const std::vector<std::string> expected = {"playMusic BG.ogg loop",
                                                       "setMusicVolume 10"};
            std::vector<std::string> played = describe(audio_.records());
            // Keeps at most the first two records; min() stops resize() from padding a shorter
            // list with empty strings.
            played.resize(std::min(played.size(), expected.size()));
            EXPECT_EQ(played, expected);
            EXPECT_NE(runningLayer<HomeScreen>(), nullptr);
        } else {
            EXPECT_TRUE(audio_.records().empty());
            EXPECT_NE(runningLayer<SplashActivity>(), nullptr);
        }
        EXPECT_EQ(director().sceneCount(), 1u);
    }
}

TEST_F(SplashTest, TheBackKeyGoesToTheHostAndTheSplashStays) {
    director().queueKeyBack();
    director().mainLoopStep();
    // The second step gives a scene change, had the key asked for one, time to take effect.
    director().mainLoopStep();
    const std::vector<petal::HostCall> expected = {
        {HostClass::kActivity, "getInstance", HostClass::kActivityReturnSignature, {}}};
    EXPECT_EQ(host_.calls(), expected);
    EXPECT_NE(runningLayer<SplashActivity>(), nullptr);
    EXPECT_TRUE(audio_.records().empty());
}

}  // namespace
}  // namespace game::test
