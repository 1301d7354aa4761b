// The game complete screen through the real director: the saved picture read afresh from disk
// even when a picture of that name was shown before, its placement, opening without a picture,
// and the replay button and back key leading home.
#include "game/photograph_check.h"
#include "game/screen_test_support.h"
#include "petal/menu_item.h"
#include "screens/GameCompliteScreen.h"
#include "screens/HomeScreen.h"

namespace game::test {
namespace {

constexpr petal::Vec2 kReplay{633.0f, 180.0f};

class GameCompleteTest : public ScreenTest {
  protected:
    /// Writes a plain picture of `width` x `height` as "Image_Save.png" in the writable folder.
    void savePicture(int width, int height) const {
        writeColoredPicture(writable() + "/Image_Save.png", width, height, kTitleColor);
    }
    GameCompliteScreen* show() {
        if (director().runningScene() == nullptr) {
            start(GameCompliteScreen::scene());
        } else {
            director().replaceScene(GameCompliteScreen::scene());
            director().mainLoopStep();
        }
        return runningLayer<GameCompliteScreen>();
    }
};

TEST_F(GameCompleteTest, ShowsTheSavedPictureLoweredAndStretched) {
    savePicture(300, 200);
    const GameCompliteScreen* screen = show();
    ASSERT_NE(screen, nullptr);
    const petal::Sprite* picture = screen->pictureSprite();
    EXPECT_EQ(picture->contentSize(), (petal::Size{300.0f, 200.0f}));
    EXPECT_EQ(picture->position(), (petal::Vec2{384.0f, 462.0f}));
    EXPECT_EQ(picture->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(picture->scaleY(), 1.13f);

    const petal::MenuItemImage* replay = screen->replayItem();
    EXPECT_EQ(replay->parent()->position(), kReplay);
    EXPECT_EQ(replay->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(replay->scaleY(), 0.8f);
    EXPECT_TRUE(shows(replay->normalImage(), "Setting_replay.png"));
    EXPECT_EQ(replay->selectedImage(), nullptr);

    const std::vector<std::string> calls = {"sendScreen Tessaloo_GameCompliteScreen",
                                            "mainScreenFalse", "hideMore"};
    EXPECT_EQ(hostCalls(), calls);
    EXPECT_TRUE(screen->isKeypadEnabled());
    EXPECT_TRUE(screen->isTouchEnabled());
}

TEST_F(GameCompleteTest, ARewrittenPictureIsReadAfreshInTheSameRun) {
    savePicture(300, 200);
    ASSERT_EQ(show()->pictureSprite()->contentSize(), (petal::Size{300.0f, 200.0f}));
    tap(kReplay);
    director().mainLoopStep();
    ASSERT_NE(runningLayer<HomeScreen>(), nullptr);

    // The next portrait overwrites the file under the same name.
    savePicture(240, 320);
    const GameCompliteScreen* again = show();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->pictureSprite()->contentSize(), (petal::Size{240.0f, 320.0f}));
}

TEST_F(GameCompleteTest, OpensWithoutAPictureAndReplayStillWorks) {
    const GameCompliteScreen* screen = show();
    ASSERT_NE(screen, nullptr);
    const petal::Sprite* picture = screen->pictureSprite();
    EXPECT_EQ(picture->texture(), nullptr);
    EXPECT_EQ(picture->position(), (petal::Vec2{384.0f, 512.0f}));
    EXPECT_FLOAT_EQ(picture->scaleY(), 1.13f);
    forgetCalls();

    tap(kReplay);
    EXPECT_EQ(audioCalls().front(), "playEffect Button.ogg");
    director().mainLoopStep();
    EXPECT_NE(runningLayer<HomeScreen>(), nullptr);
}

TEST_F(GameCompleteTest, ADamagedPictureIsNotShownAndReplayStillWorks) {
    for (const DamagedPicture& damaged : damagedPictures()) {
        SCOPED_TRACE(damaged.what);
        restartDirector();
        log_.clear();
        petal::test::writeFile(writable() + "/Image_Save.png", damaged.bytes);
        const GameCompliteScreen* screen = show();
        ASSERT_NE(screen, nullptr);
        const petal::Sprite* picture = screen->pictureSprite();
        EXPECT_EQ(picture->texture(), nullptr);  // the empty picture, not the stand-in
        EXPECT_EQ(picture->position(), (petal::Vec2{384.0f, 512.0f}));
        EXPECT_TRUE(log_.has(petal::LogLevel::Warning, damaged.refusedBy,
                             {"Image_Save.png", damaged.saying}));
        tap(kReplay);
        director().mainLoopStep();
        EXPECT_NE(runningLayer<HomeScreen>(), nullptr);
    }
}

TEST_F(GameCompleteTest, BackKeyStopsTheEffectsAndGoesHomeWithoutAClick) {
    ASSERT_NE(show(), nullptr);
    forgetCalls();
    pressBack();
    const std::vector<std::string> sound = {"stopAllEffects", "playEffect Tessaloo.ogg"};
    EXPECT_EQ(audioCalls(), sound);  // the new home screen's title sound, no click
    EXPECT_NE(runningLayer<HomeScreen>(), nullptr);
}

}  // namespace
}  // namespace game::test
