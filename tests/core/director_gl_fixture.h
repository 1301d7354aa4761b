// The director drawing on the shared headless GL context: reset around every test, the
// fixture's renderer attached and the view's frame set to the context's 768 x 1024 pixels, so a
// scene with no design resolution shows one unit per pixel.
#pragma once

#include "petal/director.h"
#include "render/gl_fixture.h"

namespace petal::test {

class DirectorGlTest : public GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        Director::shared().reset();
        Director::shared().view().setFrameSize({768.0f, 1024.0f});
        Director::shared().setRenderer(renderer_);
    }
    void TearDown() override {
        Director::shared().reset();
        GlTest::TearDown();
    }
};

}  // namespace petal::test
