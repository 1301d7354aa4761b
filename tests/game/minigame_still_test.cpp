// The mini-games under their full-screen backgrounds (help, countdown, pause panel) on real GL:
// where the game lies still it is drawn from one picture, and every frame shows the pixels that
// drawing the scene directly gives.
#include <string>

#include "game/minigame_test_support.h"
#include "minigames/StartMini.h"
#include "petal/director.h"
#include "petal/render_texture.h"
#include "petal/scene.h"
#include "render/gl_fixture.h"

namespace game::test {
namespace {

class MiniGameStillTest : public MiniGameTest {
  protected:
    void SetUp() override {
        MiniGameTest::SetUp();
        petal::test::SharedGl& gl = petal::test::SharedGl::get();
        ASSERT_TRUE(gl.context && gl.renderer) << "no headless GL context";
        ASSERT_TRUE(gl.context->makeCurrent());
        renderer_ = gl.renderer.get();
    }
    void TearDown() override {
        director().setRenderer(nullptr);
        MiniGameTest::TearDown();
    }
    MiniGameFrame* game() const { return runningLayer<MiniGameFrame>(); }

    // The last frame against the running scene drawn directly, into a render texture (where the
    // frame draws no still picture) of the frame's size over the frame's clear.
    ::testing::AssertionResult frameIsDirectDrawing() {
        const petal::Image frame = renderer_->readPixels();
        petal::RenderTexture* direct = petal::RenderTexture::create(frame.width(), frame.height());
        if (direct == nullptr || !direct->beginShowing(director().view().designSize())) {
            return ::testing::AssertionFailure() << "no render texture";
        }
        direct->clear(0.0f, 0.0f, 0.0f, 1.0f);
        director().runningScene()->visit(*renderer_, petal::Affine::identity());
        direct->end();
        return petal::test::samePixels(frame, direct->readImage());
    }
    // Runs `frames` frames, each checked against the direct drawing.
    void expectDirectPixels(int frames, const char* stage) {
        for (int k = 0; k < frames; ++k) {
            director().mainLoopStep();
            EXPECT_TRUE(frameIsDirectDrawing()) << stage << ", frame " << k;
        }
    }

    petal::Renderer* renderer_ = nullptr;
};

// Each game's column: whether its game lies still under the help and the countdown (no action of
// its own runs before play), and under the pause panel (pausing freezes it, nothing of it moves).
// The jelly shooter's girl idles for ever, her parts turned by actions of their own, which the
// frame's freeze does not reach.
TEST_F(MiniGameStillTest, GamesStillUnderABackgroundComeFromOnePictureWithTheSamePixels) {
    const struct {
        const char* name;
        petal::Vec2 button;
        bool countdown;
        bool stillBeforePlay;
        bool stillUnderPause;
    } games[] = {
        {"bicycle", kBicycleButton, true, true, true},
        {"balloon", kBalloonButton, true, true, true},
        {"sum on", kSumOnButton, false, true, false},
        {"jelly", kJellyButton, true, false, false},
    };
    for (const auto& g : games) {
        SCOPED_TRACE(g.name);
        restartDirector();
        resetGameState();
        openChooserFromHome();
        director().setRenderer(renderer_);
        tap(g.button);
        director().mainLoopStep();
        MiniGameFrame* frame = game();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->stillThrough(), frame->helpMenu());
        expectDirectPixels(3, "help");
        EXPECT_EQ(frame->stillPicture().holdsPicture(), g.stillBeforePlay);

        tap(kAnywhere);
        if (g.countdown) {
            ASSERT_NE(frame->countdown(), nullptr);
            EXPECT_EQ(frame->stillThrough(), frame->countdown()->background());
            expectDirectPixels(20, "countdown");
            EXPECT_EQ(frame->stillPicture().holdsPicture(), g.stillBeforePlay);
            runFor(3.7);
        }
        EXPECT_EQ(frame->stillThrough(), nullptr);
        EXPECT_FALSE(frame->stillPicture().holdsPicture());

        runFor(1.0);
        const petal::Vec2 pause =
            frame->pauseButton()->parent()->convertToWorldSpace(frame->pauseButton()->position());
        tap(pause);
        ASSERT_TRUE(frame->pauseLayer()->isVisible());
        runFor(1.0);  // what was under way when the game froze comes to rest
        expectDirectPixels(12, "pause");
        EXPECT_EQ(frame->stillPicture().holdsPicture(), g.stillUnderPause);
        frame->Close_Pause_Screen();
        EXPECT_EQ(frame->stillThrough(), nullptr);
        EXPECT_FALSE(frame->stillPicture().holdsPicture());
    }
}

}  // namespace
}  // namespace game::test
