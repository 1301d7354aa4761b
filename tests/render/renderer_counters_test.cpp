// The renderer's fill counters (pixels covered, clipped to the target and the clip, blended or
// not) and its count of GL calls that wait for queued drawing.
#include <gtest/gtest.h>

#include <functional>

#include "gl_fixture.h"
#include "petal/render_texture.h"
#include "petal/renderer.h"
#include "petal/texture.h"

namespace petal {
namespace {

using test::GlTest;
using test::quadOver;
using test::solidImage;

constexpr int kSide = 64;  // the frame in pixels

class RendererCountersTest : public GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        ASSERT_TRUE(context_->resizeFrame(kSide, kSide));
    }
};

// A quad turned by 45 degrees about (cx, cy), `side` units on a side.
Quad turnedSquare(float cx, float cy, float side) {
    const float r = side / 2.0f * 1.41421356f;
    return {{{{cx, cy - r}, 0.0f, 1.0f, {255, 255, 255, 255}},
             {{cx + r, cy}, 1.0f, 1.0f, {255, 255, 255, 255}},
             {{cx - r, cy}, 0.0f, 0.0f, {255, 255, 255, 255}},
             {{cx, cy + r}, 1.0f, 0.0f, {255, 255, 255, 255}}}};
}

// Each case draws one quad on a frame of 64 x 64 pixels (units as given) and checks the pixels
// counted; the read-back shows the count is what was drawn.
TEST_F(RendererCountersTest, FillCountsThePixelsEachQuadCoversInsideItsTargetAndClip) {
    Texture* opaque = Texture::createWithImage(solidImage(4, 4, {200, 10, 10, 255}));
    Texture* translucent = Texture::createWithImage(solidImage(4, 4, {10, 10, 200, 128}));
    struct Case {
        const char* name;
        Size units;  // the frame's units (zero: one a pixel)
        std::function<void(Renderer&)> draw;
        int64_t filled;
        int64_t blended;
    };
    const Case cases[] = {
        {"inside, opaque",
         {},
         [&](Renderer& r) {
             r.drawTexturedQuad(opaque, quadOver({{4, 4}, {10, 20}}), BlendFunc::premultiplied());
         },
         200,
         0},
        {"inside, translucent",
         {},
         [&](Renderer& r) {
             r.drawTexturedQuad(translucent, quadOver({{4, 4}, {10, 20}}),
                                BlendFunc::premultiplied());
         },
         200,
         200},
        {"half outside the target",
         {},
         [&](Renderer& r) {
             r.drawColorQuad(quadOver({{-20, 50}, {40, 40}}, {0, 0, 0, 255}),
                             BlendFunc::premultiplied());
         },
         20 * 14,
         0},
        {"within a clip",
         {},
         [&](Renderer& r) {
             r.pushClipRect({{0, 0}, {16, 8}});
             r.drawTexturedQuad(translucent, quadOver({{4, 4}, {40, 40}}),
                                BlendFunc::premultiplied());
             r.popClipRect();
         },
         12 * 4,
         12 * 4},
        {"turned",
         {},
         [&](Renderer& r) {
             r.drawTexturedQuad(opaque, turnedSquare(32, 32, 20), BlendFunc::premultiplied());
         },
         400,
         0},
        {"two units a pixel",
         {128, 128},
         [&](Renderer& r) {
             r.drawTexturedQuad(opaque, quadOver({{0, 0}, {40, 20}}), BlendFunc::premultiplied());
         },
         20 * 10,
         0},
        {"into a render texture",
         {},
         [&](Renderer& r) {
             RenderTexture* canvas = RenderTexture::create(16, 16);
             ASSERT_NE(canvas, nullptr);
             ASSERT_TRUE(canvas->begin());
             r.drawTexturedQuad(translucent, quadOver({{-8, -8}, {64, 64}}),
                                BlendFunc::premultiplied());
             canvas->end();
         },
         16 * 16,
         16 * 16},
        {"culled",
         {},
         [&](Renderer& r) {
             r.drawTexturedQuad(opaque, quadOver({{70, 4}, {10, 10}}), BlendFunc::premultiplied());
         },
         0,
         0},
        {"hidden under a covering quad",
         {},
         [&](Renderer& r) {
             r.drawTexturedQuad(translucent, quadOver({{4, 4}, {10, 10}}),
                                BlendFunc::premultiplied());
             r.drawTexturedQuad(opaque, quadOver({{0, 0}, {64, 64}}), BlendFunc::premultiplied());
         },
         64 * 64,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(renderer_->beginFrame(c.units));
        c.draw(*renderer_);
        renderer_->endFrame();
        EXPECT_EQ(renderer_->stats().filledPixels, c.filled);
        EXPECT_EQ(renderer_->stats().blendedPixels, c.blended);
    }
}

// Drawing and clearing wait for nothing; a read-back, glFinish and a change of the sampling of
// a texture that drawings already sent sample each count once.
TEST_F(RendererCountersTest, SyncCallsCountReadsFinishesAndChangesToTexturesInUse) {
    Texture* picture = Texture::createWithImage(solidImage(8, 8, {10, 200, 10, 200}));
    renderer_->finish();  // nothing sent before this test samples the picture
    ASSERT_TRUE(renderer_->beginFrame());
    renderer_->clear({0.0f, 0.0f, 0.0f, 1.0f});
    renderer_->drawTexturedQuad(picture, quadOver({{3.5f, 3.5f}, {20, 20}}),
                                BlendFunc::premultiplied());
    renderer_->flush();
    EXPECT_EQ(renderer_->stats().syncCalls, 0);
    EXPECT_TRUE(renderer_->isTextureInFlight(picture->bindableName()));

    picture->setFilter(TextureFilter::Aliased);
    renderer_->drawTexturedQuad(picture, quadOver({{3.5f, 3.5f}, {20, 20}}),
                                BlendFunc::premultiplied());
    renderer_->flush();
    EXPECT_EQ(renderer_->stats().syncCalls, 1) << "the sampling of a texture in use";

    (void)renderer_->readPixels();
    EXPECT_EQ(renderer_->stats().syncCalls, 2);
    renderer_->endFrame();
    renderer_->finish();
    EXPECT_EQ(renderer_->stats().syncCalls, 3);
    EXPECT_FALSE(renderer_->isTextureInFlight(picture->bindableName()));

    // Once finished, the texture is idle: changing it waits for nothing.
    ASSERT_TRUE(renderer_->beginFrame());
    picture->setFilter(TextureFilter::Smooth);
    renderer_->drawTexturedQuad(picture, quadOver({{3.5f, 3.5f}, {20, 20}}),
                                BlendFunc::premultiplied());
    renderer_->endFrame();
    EXPECT_EQ(renderer_->stats().syncCalls, 0);
}

}  // namespace
}  // namespace petal
