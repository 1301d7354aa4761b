// The director's draw step on real GL (headless): the frame is cleared (with or without a
// scene), the running scene drawn, and a fade transition crosses through its colour.
#include <gtest/gtest.h>

#include "core/director_gl_fixture.h"
#include "core/runtime_fixture.h"
#include "petal/layer_color.h"
#include "petal/transition.h"

namespace petal::test {
namespace {

class DirectorDrawTest : public DirectorGlTest {
  protected:
    static Scene* sceneOf(Color4B color) {
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(color));
        return scene;
    }
    // The colour at a design point (the frame shows the design area one pixel per unit).
    Color4B at(int x, int y) { return renderer_->readPixels().pixelAt(x, 1023 - y); }
};

TEST_F(DirectorDrawTest, FrameIsClearedAndTheRunningSceneDrawn) {
    Scene* scene = Scene::create();
    LayerColor* half = LayerColor::createWithSize({255, 0, 0, 255}, {384.0f, 1024.0f});
    scene->addChild(half);
    Director::shared().runWithScene(scene);
    Director::shared().mainLoopStep();
    EXPECT_TRUE(near(at(100, 500), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(600, 500), {0, 0, 0, 255}));

    half->setOpacity(128);
    half->setPosition({384.0f, 0.0f});
    Director::shared().mainLoopStep();
    EXPECT_TRUE(near(at(100, 500), {0, 0, 0, 255}));
    EXPECT_TRUE(near(at(600, 500), {128, 0, 0, 255}, 2));
}

TEST_F(DirectorDrawTest, AFrameWithoutASceneIsStillCleared) {
    ASSERT_TRUE(renderer_->beginFrame());
    renderer_->clear({1.0f, 0.0f, 0.0f, 1.0f});
    renderer_->endFrame();
    Director::shared().mainLoopStep();
    EXPECT_TRUE(near(at(384, 512), {0, 0, 0, 255}));
}

TEST_F(DirectorDrawTest, FadeGoesThroughItsColourFromTheOldSceneToTheNew) {
    Director& director = Director::shared();
    director.runWithScene(sceneOf({255, 0, 0, 255}));
    director.replaceScene(TransitionFade::create(1.0f, sceneOf({0, 255, 0, 255})));
    struct Sample {
        int frames;  // frames run since the previous sample
        Color4B color;
    };
    const Sample samples[] = {
        {1, {255, 0, 0, 255}},   // the transition starts: nothing faded yet
        {15, {128, 0, 0, 255}},  // a quarter: the old scene half covered
        {15, {0, 0, 0, 255}},    // the middle: all colour
        {15, {0, 128, 0, 255}},  // three quarters: the new scene half uncovered
        {15, {0, 255, 0, 255}},  // the end: the new scene alone
    };
    for (const Sample& s : samples) {
        director.runFrames(s.frames);
        EXPECT_TRUE(near(at(384, 512), s.color, 3)) << "after frame " << director.frameCount();
    }
    EXPECT_EQ(dynamic_cast<TransitionScene*>(director.runningScene()), nullptr);
}

}  // namespace
}  // namespace petal::test
