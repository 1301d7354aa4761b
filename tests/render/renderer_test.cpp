// The batcher: state changes only when needed, draw calls per texture run, exact-fit projection.
#include "petal/renderer.h"

#include <gtest/gtest.h>

#include "gl_fixture.h"
#include "petal/texture.h"
#include "support/log_capture.h"

namespace petal {
namespace {

using test::GlTest;
using test::near;
using test::quadOver;
using test::solidImage;

constexpr Rect kSmall{{10.0f, 10.0f}, {20.0f, 20.0f}};

TEST_F(GlTest, DrawCallsFollowTextureBlendAndMaskRuns) {
    // Translucent, so that the premultiplied blend keeps blending on (see renderer_fill_test).
    Texture* a = Texture::createWithImage(solidImage(2, 2, {255, 0, 0, 128}));
    Texture* b = Texture::createWithImage(solidImage(2, 2, {0, 255, 0, 128}));
    ASSERT_TRUE(renderer_->beginFrame());
    for (int i = 0; i < 10; ++i) {
        renderer_->drawTexturedQuad(a, quadOver(kSmall), BlendFunc::premultiplied());
    }
    renderer_->flush();
    RenderStats one = renderer_->stats();
    EXPECT_EQ(one.drawCalls, 1);
    EXPECT_EQ(one.quads, 10);

    // a a b b a: three texture runs; then a blend change and a mask change each start a run.
    renderer_->resetStats();
    Texture* order[] = {a, a, b, b, a};
    for (Texture* t : order) {
        renderer_->drawTexturedQuad(t, quadOver(kSmall), BlendFunc::premultiplied());
    }
    renderer_->drawTexturedQuad(a, quadOver(kSmall), BlendFunc::replace());
    renderer_->setColorMask(ColorMask::alphaOnly());
    renderer_->drawTexturedQuad(a, quadOver(kSmall), BlendFunc::replace());
    renderer_->setColorMask(ColorMask::all());
    renderer_->endFrame();
    const RenderStats& runs = renderer_->stats();
    EXPECT_EQ(runs.drawCalls, 5);
    EXPECT_EQ(runs.textureChanges, 2);  // a was bound already; b, then a again
    EXPECT_EQ(runs.blendChanges, 1);
    EXPECT_EQ(runs.maskChanges, 1);
    EXPECT_EQ(runs.shaderChanges, 0);
    EXPECT_EQ(runs.targetChanges, 0);
    EXPECT_EQ(runs.stateChanges, 4);

    // A new frame starts the counters from zero and sets its state once.
    ASSERT_TRUE(renderer_->beginFrame());
    EXPECT_EQ(renderer_->stats().drawCalls, 0);
    renderer_->drawTexturedQuad(a, quadOver(kSmall), BlendFunc::premultiplied());
    renderer_->endFrame();
    EXPECT_EQ(renderer_->stats().drawCalls, 1);
    EXPECT_EQ(renderer_->stats().shaderChanges, 1);
    EXPECT_EQ(renderer_->stats().targetChanges, 1);
}

TEST_F(GlTest, LongRunsSplitAtTheBatchLimitAndEmptyTexturesDrawNothing) {
    Texture* a = Texture::createWithImage(solidImage(1, 1, {255, 255, 255, 255}));
    ASSERT_TRUE(renderer_->beginFrame());
    for (int i = 0; i < Renderer::kMaxQuadsPerBatch + 1; ++i) {
        renderer_->drawTexturedQuad(a, quadOver(kSmall), BlendFunc::premultiplied());
    }
    renderer_->drawTexturedQuad(Texture::createEmpty(), quadOver(kSmall), BlendFunc::replace());
    renderer_->drawTexturedQuad(nullptr, quadOver(kSmall), BlendFunc::replace());
    renderer_->endFrame();
    EXPECT_EQ(renderer_->stats().drawCalls, 2);
    EXPECT_EQ(renderer_->stats().quads, Renderer::kMaxQuadsPerBatch + 1);
}

TEST_F(GlTest, QuadsFarIntoALongQueueLandWhereTheyShould) {
    // Past 16-bit indices (16,384 quads) and past the queue limit, later runs must still draw
    // their own corners, not those of quads earlier in the queue.
    Texture* red = Texture::createWithImage(solidImage(1, 1, {255, 0, 0, 255}));
    Texture* green = Texture::createWithImage(solidImage(1, 1, {0, 255, 0, 255}));
    const Rect offCorner{{0.0f, 0.0f}, {1.0f, 1.0f}};
    for (const int before : {16383, 16384, 20000, Renderer::kMaxQueuedQuads + 5}) {
        ASSERT_TRUE(renderer_->beginFrame());
        renderer_->clear({0.0f, 0.0f, 0.0f, 1.0f});
        for (int i = 0; i < before; ++i) {
            renderer_->drawTexturedQuad(i % 2 ? red : green, quadOver(offCorner),
                                        BlendFunc::premultiplied());
        }
        renderer_->drawTexturedQuad(red, quadOver({{700.0f, 900.0f}, {10.0f, 10.0f}}),
                                    BlendFunc::premultiplied());
        renderer_->drawTexturedQuad(green, quadOver({{100.0f, 100.0f}, {10.0f, 10.0f}}),
                                    BlendFunc::premultiplied());
        renderer_->endFrame();
        EXPECT_EQ(renderer_->stats().quads, before + 2);
        const Image frame = renderer_->readPixels();
        EXPECT_TRUE(near(frame.pixelAt(705, 1023 - 905), {255, 0, 0, 255}, 0)) << before;
        EXPECT_TRUE(near(frame.pixelAt(105, 1023 - 105), {0, 255, 0, 255}, 0)) << before;
        EXPECT_TRUE(near(frame.pixelAt(400, 500), {0, 0, 0, 255}, 0)) << before;
    }
}

TEST_F(GlTest, DesignAreaIsStretchedOntoAnyFrameSize) {
    // A frame of 384 x 256 pixels showing 768 x 1024 units: x is halved, y quartered,
    // independently (exact fit).
    ASSERT_TRUE(context_->resizeFrame(384, 256));
    ASSERT_TRUE(renderer_->beginFrame({768.0f, 1024.0f}));
    renderer_->clear({0.0f, 0.0f, 0.0f, 1.0f});
    // The design area's lower-left quarter: (0, 0) .. (384, 512) units.
    renderer_->drawColorQuad(quadOver({{0.0f, 0.0f}, {384.0f, 512.0f}}, {255, 0, 0, 255}),
                             BlendFunc::replace());
    renderer_->endFrame();
    const Image frame = renderer_->readPixels();  // rows top-down
    ASSERT_EQ(frame.width(), 384);
    ASSERT_EQ(frame.height(), 256);
    EXPECT_TRUE(near(frame.pixelAt(0, 255), {255, 0, 0, 255}, 0));    // bottom-left corner
    EXPECT_TRUE(near(frame.pixelAt(191, 128), {255, 0, 0, 255}, 0));  // just inside
    EXPECT_TRUE(near(frame.pixelAt(192, 128), {0, 0, 0, 255}, 0));    // right of it
    EXPECT_TRUE(near(frame.pixelAt(191, 127), {0, 0, 0, 255}, 0));    // above it
}

TEST_F(GlTest, MisuseIsRefusedWithALogLine) {
    test::LogCapture log;
    ASSERT_TRUE(renderer_->beginFrame());
    EXPECT_FALSE(renderer_->beginFrame());
    EXPECT_FALSE(renderer_->pushTarget({0, 0, 10, {10.0f, 10.0f}}));
    EXPECT_FALSE(renderer_->pushTarget({0, 10, 10, {0.0f, 10.0f}}));
    renderer_->popTarget();
    renderer_->endFrame();
    renderer_->endFrame();
    EXPECT_EQ(log.count("petal.renderer"), 5u);
    EXPECT_TRUE(log.has("petal.renderer", "no target was pushed"));
    EXPECT_FALSE(Renderer::create(*context_));  // one renderer per context
}

}  // namespace
}  // namespace petal
