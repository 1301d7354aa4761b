// One headless GL context and renderer shared by the tests of a program, made on first use, and
// helpers to build quads and compare pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

#include "petal/autorelease_pool.h"
#include "petal/image.h"
#include "petal/render_texture.h"
#include "petal/renderer.h"
#include "petal/runner/gl_context.h"

namespace petal::test {

struct SharedGl {
    std::unique_ptr<GlContext> context;
    std::unique_ptr<Renderer> renderer;

    static SharedGl& get() {
        static SharedGl gl = [] {
            SharedGl made;
            made.context =
                createHeadlessGlContext({.framePixelsWide = 768, .framePixelsHigh = 1024});
            if (made.context) {
                made.renderer = Renderer::create(*made.context);
            }
            return made;
        }();
        return gl;
    }
};

/// Makes the shared context current for a test that drives more than the renderer (a screen
/// through the director); fails when there is no headless GL context.
inline ::testing::AssertionResult makeSharedGlCurrent() {
    SharedGl& gl = SharedGl::get();
    if (!gl.context || !gl.renderer) {
        return ::testing::AssertionFailure() << "no headless GL context";
    }
    if (!gl.context->makeCurrent()) {
        return ::testing::AssertionFailure() << "the headless GL context cannot be made current";
    }
    return ::testing::AssertionSuccess();
}

class GlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SharedGl& gl = SharedGl::get();
        ASSERT_TRUE(gl.context && gl.renderer) << "no headless GL context";
        ASSERT_TRUE(gl.context->makeCurrent());
        context_ = gl.context.get();
        renderer_ = gl.renderer.get();
    }
    void TearDown() override {
        AutoreleasePool::shared().drain();
        if (context_ != nullptr) {
            context_->resizeFrame(768, 1024);
        }
    }

    GlContext* context_ = nullptr;
    Renderer* renderer_ = nullptr;
};

/// An axis-aligned quad over `rect` with one colour (premultiplied) and the whole texture.
inline Quad quadOver(Rect rect, Color4B color = {255, 255, 255, 255}) {
    return {{{{rect.minX(), rect.minY()}, 0.0f, 1.0f, color},
             {{rect.maxX(), rect.minY()}, 1.0f, 1.0f, color},
             {{rect.minX(), rect.maxY()}, 0.0f, 0.0f, color},
             {{rect.maxX(), rect.maxY()}, 1.0f, 0.0f, color}}};
}

/// True when every channel of `got` is within `tolerance` of `want`.
inline ::testing::AssertionResult near(Color4B got, Color4B want, int tolerance = 1) {
    const int d[4] = {got.r - want.r, got.g - want.g, got.b - want.b, got.a - want.a};
    for (const int v : d) {
        if (std::abs(v) > tolerance) {
            return ::testing::AssertionFailure()
                   << "got (" << int{got.r} << ", " << int{got.g} << ", " << int{got.b} << ", "
                   << int{got.a} << "), want (" << int{want.r} << ", " << int{want.g} << ", "
                   << int{want.b} << ", " << int{want.a} << ") within " << tolerance;
        }
    }
    return ::testing::AssertionSuccess();
}

/// True when the two images have one size and no channel of any pixel more than `tolerance`
/// apart; else names the first pixel that is.
inline ::testing::AssertionResult samePixels(const Image& got, const Image& want,
                                             int tolerance = 0) {
    if (got.width() != want.width() || got.height() != want.height()) {
        return ::testing::AssertionFailure() << got.width() << " x " << got.height() << ", want "
                                             << want.width() << " x " << want.height();
    }
    for (int row = 0; row < got.height(); ++row) {
        for (int x = 0; x < got.width(); ++x) {
            ::testing::AssertionResult pixel =
                near(got.pixelAt(x, row), want.pixelAt(x, row), tolerance);
            if (!pixel) {
                return pixel << " at " << x << ", " << row;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

/// A frame drawn in two layers: `under`, then `over`, on a clear (opaque for the frame, clear
/// for a render texture), into a render texture of the frame's size or the frame itself.
struct LayeredFrame {
    std::function<void(Renderer&)> under;
    std::function<void(Renderer&)> over;
    bool intoRenderTexture = false;
    Size units;  ///< the frame's units (zero: one a pixel)
};

/// Draws `frame` and gives its pixels and the renderer's counters over it. With `flushBetween`
/// the layers are sent apart, so that nothing of `under` can be hidden by `over`.
inline std::pair<Image, RenderStats> drawLayered(Renderer& renderer, const LayeredFrame& frame,
                                                 bool flushBetween) {
    const RenderTarget target = renderer.currentTarget();
    RenderTexture* canvas = frame.intoRenderTexture
                                ? RenderTexture::create(target.pixelsWide, target.pixelsHigh)
                                : nullptr;
    EXPECT_TRUE(renderer.beginFrame(frame.units));
    if (canvas != nullptr) {
        EXPECT_TRUE(canvas->begin());
    }
    renderer.clear({0.2f, 0.1f, 0.3f, canvas != nullptr ? 0.0f : 1.0f});
    frame.under(renderer);
    if (flushBetween) {
        renderer.flush();
    }
    frame.over(renderer);
    renderer.flush();
    const RenderStats stats = renderer.stats();
    Image pixels;
    if (canvas != nullptr) {
        canvas->end();
        pixels = canvas->readImage();
    }
    renderer.endFrame();
    if (canvas == nullptr) {
        pixels = renderer.readPixels();
    }
    return {pixels, stats};
}

/// An image of `width` x `height` filled with `color` (straight alpha).
inline Image solidImage(int width, int height, Color4B color) {
    Image image = Image::blank(width, height);
    image.fill(color);
    return image;
}

}  // namespace petal::test
