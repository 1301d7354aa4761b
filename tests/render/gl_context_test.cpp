/*
 * Checks a headless GL context by what can be read back from it: its frame's size and pixels, its
 * pbuffer fallback, and what is left once it is destroyed. The two GlTest cases share one context
 * and renderer, whose frame goes back to 768 x 1024 after each test, so a resize here does not
 * reach the next one. The two plain tests own their contexts and end them. Drawing runs from
 * beginFrame through clear to endFrame, and only then are pixels read.
 */
#include "petal/runner/gl_context.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gl_fixture.h"
#include "petal/render_texture.h"
#include "petal/texture.h"
#include "support/log_capture.h"

namespace petal {
namespace {

using test::GlTest;
using test::near;

TEST_F(GlTest, HeadlessContextUsesTheSurfacelessPlatformAndDrawsIntoItsFrame) {
    EXPECT_EQ(std::string(context_->platformName()), "surfaceless");
    EXPECT_EQ(context_->framePixelsWide(), 768);
    EXPECT_EQ(context_->framePixelsHigh(), 1024);
    EXPECT_EQ(GlContext::current(), context_);
    EXPECT_EQ(Renderer::current(), renderer_);

    ASSERT_TRUE(renderer_->beginFrame());
    renderer_->clear({0.0f, 0.0f, 1.0f, 1.0f});
    renderer_->endFrame();
    const Image frame = renderer_->readPixels();
    ASSERT_EQ(frame.width(), 768);
    EXPECT_TRUE(near(frame.pixelAt(0, 0), {0, 0, 255, 255}, 0));
    // The last pixel of 768 x 1024; together with (0, 0) it shows that the clear reached opposite
    // corners.
    EXPECT_TRUE(near(frame.pixelAt(767, 1023), {0, 0, 255, 255}, 0));
}

TEST_F(GlTest, FrameResizesAndRefusesNonPositiveSizes) {
    ASSERT_TRUE(context_->resizeFrame(300, 200));
    EXPECT_EQ(context_->framePixelsWide(), 300);
    ASSERT_TRUE(renderer_->beginFrame());
    renderer_->clear({1.0f, 0.0f, 0.0f, 1.0f});
    renderer_->endFrame();
    const Image frame = renderer_->readPixels();
    EXPECT_EQ(frame.width(), 300);
    EXPECT_EQ(frame.height(), 200);
    EXPECT_TRUE(near(frame.pixelAt(299, 199), {255, 0, 0, 255}, 0));

    // A resize between two drawings into a render texture leaves them in the render texture.
    RenderTexture* target = RenderTexture::create(2, 2);
    target->clear(0.0f, 1.0f, 0.0f, 1.0f);
    ASSERT_TRUE(context_->resizeFrame(320, 200));
    target->clear(0.0f, 0.0f, 1.0f, 1.0f);
    renderer_->forgetGlState();  // read back with every binding made afresh
    EXPECT_TRUE(near(target->readImage().pixelAt(0, 0), {0, 0, 255, 255}, 0));

    test::LogCapture log;
    EXPECT_FALSE(context_->resizeFrame(0, 10));
    EXPECT_FALSE(context_->resizeFrame(10, -1));
    // Both refused sizes leave the last good width, 320, in place, and each adds one log line.
    EXPECT_EQ(context_->framePixelsWide(), 320);
    EXPECT_EQ(log.count("petal.gl"), 2u);
}

TEST(GlContext, PbufferFallbackWorksOnTheDefaultDisplay) {
    // Without a window system the default display needs Mesa told which platform to use; EGL
    // reads this when the default display is first asked for, which no earlier test does.
    ::setenv("EGL_PLATFORM", "surfaceless", 0);
    std::unique_ptr<GlContext> pbuffer = createHeadlessGlContext({.forcePbuffer = true});
    ASSERT_TRUE(pbuffer);
    {
        EXPECT_EQ(std::string(pbuffer->platformName()), "pbuffer");
        // Name 0 is GL's default framebuffer, so here the frame is the pbuffer surface itself.
        EXPECT_EQ(pbuffer->frameFramebuffer(), 0u);
        // Kept in this inner scope so that the renderer is destroyed while its context still
        // exists.
        std::unique_ptr<Renderer> renderer = Renderer::create(*pbuffer);
        ASSERT_TRUE(renderer);
        ASSERT_TRUE(renderer->beginFrame());
        renderer->clear({0.0f, 1.0f, 0.0f, 1.0f});
        renderer->endFrame();
        EXPECT_TRUE(near(renderer->readPixels().pixelAt(5, 5), {0, 255, 0, 255}, 0));
    }
    test::LogCapture log;
    EXPECT_FALSE(createHeadlessGlContext({.framePixelsWide = 0, .framePixelsHigh = 1024}));
    EXPECT_TRUE(log.has("petal.gl", "refused a frame of 0 x 1024"));
}

TEST(GlContext, TextureOutlivingItsContextIsReleasedSafely) {
    std::unique_ptr<GlContext> context =
        createHeadlessGlContext({.framePixelsWide = 16, .framePixelsHigh = 16});
    ASSERT_TRUE(context);
    const uint64_t id = context->id();
    Texture* texture = Texture::createWithImage(test::solidImage(4, 4, {1, 2, 3, 255}));
    // Holds a reference of the test's own, so that the texture outlives both the drain and the
    // context.
    texture->retain();
    AutoreleasePool::shared().drain();
    EXPECT_NE(texture->bindableName(), 0u);
    context.reset();
    EXPECT_EQ(GlContext::find(id), nullptr);
    // The shared context is not current either at this point; GlTest makes it current again in its
    // SetUp.
    EXPECT_EQ(GlContext::current(), nullptr);
    EXPECT_EQ(texture->bindableName(), 0u);  // no context: nothing to bind
    texture->release();                      // its GL object went with the context
}

}  // namespace
}  // namespace petal
