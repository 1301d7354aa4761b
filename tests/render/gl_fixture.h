// One headless GL context and renderer shared by the tests of a program, made on first use, and
// helpers to build quads and compare pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "petal/autorelease_pool.h"
#include "petal/image.h"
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

/// An image of `width` x `height` filled with `color` (straight alpha).
inline Image solidImage(int width, int height, Color4B color) {
    Image image = Image::blank(width, height);
    image.fill(color);
    return image;
}

}  // namespace petal::test
