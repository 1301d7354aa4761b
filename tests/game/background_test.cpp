/*
 * Sends the game to the background and back and checks the recorded audio calls, the volumes and
 * whether frames run. Going away sets both volumes to 0 and coming back sets them to 10, but only
 * while the global is_Sound_on is 1; the frame loop stops and restarts at each value tried. The
 * fixture's app has to be running before a trip, and the audio records are cleared before each
 * stretch that is compared.
 */
#include "app/GameApplication.h"
#include "game/game_test_support.h"
#include "helpers/SoundControl.h"
#include "petal/actions_interval.h"

namespace game::test {
namespace {

class BackgroundTest : public DirectorTest {
  protected:
    void SetUp() override {
        DirectorTest::SetUp();
        ASSERT_TRUE(app_.run());
        // 3 differs from both 0 and 10, so a volume set by the app cannot be mistaken for the
        // starting one.
        audio_.setMusicVolume(3.0f);
        audio_.setEffectsVolume(3.0f);
        audio_.clearRecords();
    }
    GameApplication app_;
};

TEST_F(BackgroundTest, VolumesFollowTheSoundSwitchOnlyWhenItIsOn) {
    struct Case {
        int soundOn;
        std::vector<std::string> background;
        std::vector<std::string> foreground;
    };
    const Case cases[] = {
        {1,
         {"setMusicVolume 0", "setEffectsVolume 0"},
         {"setMusicVolume 10", "setEffectsVolume 10"}},
        {0, {}, {}},
        {2, {}, {}},  // only 1 counts as on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("is_Sound_on " + std::to_string(c.soundOn));
        is_Sound_on = c.soundOn;
        audio_.clearRecords();

        app_.enterBackground();
        EXPECT_FALSE(director().isAnimating());
        EXPECT_EQ(describe(audio_.records()), c.background);

        audio_.clearRecords();
        app_.enterForeground();
        EXPECT_TRUE(director().isAnimating());
        EXPECT_EQ(describe(audio_.records()), c.foreground);
    }
}

TEST_F(BackgroundTest, SilencedByTheSwitchTheGameStaysSilentAcrossATrip) {
    EXPECT_STREQ(toggleSoundSwitch(), "Setting_sound-off.png");
    EXPECT_EQ(is_Sound_on, 0);
    app_.enterBackground();
    app_.enterForeground();
    EXPECT_EQ(audio_.musicVolume(), 0.0f);
    EXPECT_EQ(audio_.effectsVolume(), 0.0f);

    EXPECT_STREQ(toggleSoundSwitch(), "Setting_sound-on.png");
    EXPECT_EQ(is_Sound_on, 1);
    EXPECT_EQ(audio_.musicVolume(), 10.0f);
    EXPECT_EQ(audio_.effectsVolume(), 10.0f);
    EXPECT_FALSE(audio_.isMusicPlaying()) << "the switch never starts or stops the music";
}

TEST_F(BackgroundTest, StoppedFramesRunNoActionsAndARepeatedTripIsOneTrip) {
    petal::Scene* scene = director().runningScene();
    ASSERT_NE(scene, nullptr);
    app_.enterBackground();
    app_.enterBackground();
    // Two records, one per volume: the second call to enterBackground adds none.
    EXPECT_EQ(audio_.records().size(), 2u);
    // Added while frames are stopped, so its 0.5 s begin only after the return.
    scene->runAction(petal::ScaleTo::createXY(0.5f, 1.0f, 0.5f));
    runFor(1.0);
    EXPECT_EQ(scene->scaleY(), 1.0f) << "nothing moves while in the background";
    app_.enterForeground();
    runFor(0.5);
    EXPECT_FLOAT_EQ(scene->scaleY(), 0.5f);
}

}  // namespace
}  // namespace game::test
