// The still part of a tree drawn from one picture: the same pixels as drawing it directly, drawn
// again when marked, resized or moving, and cheaper to fill.
#include "petal/still_picture.h"

#include <gtest/gtest.h>

#include "gl_fixture.h"
#include "petal/actions_interval.h"
#include "petal/layer_color.h"
#include "petal/node.h"
#include "petal/sprite.h"
#include "petal/texture.h"

namespace petal {
namespace {

using test::GlTest;
using test::noiseImage;
using test::samePixels;

constexpr Size kDesign{768.0f, 1024.0f};

// A screen under a pop-up: a backdrop (opaque, stretched), a turned picture with translucent
// texels, a dim over all of it (the last still node) and a turned button above the dim.
class StillPictureTest : public GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        root_ = Node::create();
        root_->retain();
        Image opaque = noiseImage(48, 64, 1);
        for (int y = 0; y < opaque.height(); ++y) {
            for (int x = 0; x < opaque.width(); ++x) {
                Color4B c = opaque.pixelAt(x, y);
                c.a = 255;
                opaque.setPixel(x, y, c);
            }
        }
        backdrop_ = Sprite::createWithTexture(Texture::createWithImage(opaque));
        backdrop_->setPosition({384.0f, 512.0f});
        backdrop_->setScale(16.0f);
        root_->addChild(backdrop_);
        edge_ = Sprite::createWithTexture(Texture::createWithImage(noiseImage(40, 30, 2)));
        edge_->setPosition({300.0f, 600.0f});
        edge_->setScale(7.3f);
        edge_->setRotation(23.0f);
        root_->addChild(edge_);
        dim_ = LayerColor::create({30, 0, 60, 140});
        root_->addChild(dim_);
        button_ = Sprite::createWithTexture(Texture::createWithImage(noiseImage(20, 20, 3)));
        button_->setPosition({400.0f, 500.0f});
        button_->setScale(9.0f);
        root_->addChild(button_);
        root_->onEnter();
    }
    void TearDown() override {
        root_->onExit();
        root_->release();
        GlTest::TearDown();
    }

    // One frame of the tree on the design units, directly (`still` null) or through `still`;
    // its pixels, with its counters in stats_.
    Image frame(StillPicture* still, bool clip = false) {
        renderer_->betweenFrames();
        EXPECT_TRUE(renderer_->beginFrame(kDesign));
        renderer_->clear({0.1f, 0.2f, 0.3f, 1.0f});
        if (clip) {
            EXPECT_TRUE(renderer_->pushClipRect({{90.0f, 210.0f}, {333.0f, 517.0f}}));
        }
        if (still != nullptr) {
            still->visit(*renderer_, *root_, Affine::identity(), dim_);
        } else {
            root_->visit(*renderer_, Affine::identity());
        }
        if (clip) {
            renderer_->popClipRect();
        }
        renderer_->endFrame();
        stats_ = renderer_->stats();
        return renderer_->readPixels();
    }

    Node* root_ = nullptr;
    Sprite* backdrop_ = nullptr;
    Sprite* edge_ = nullptr;
    LayerColor* dim_ = nullptr;
    Sprite* button_ = nullptr;
    RenderStats stats_;
};

TEST_F(StillPictureTest, GivesThePixelsOfTheDirectDrawingFrameAfterFrame) {
    const struct {
        const char* name;
        int wide, high;
        bool clip;
        bool backdrop;
    } cases[] = {
        {"design size", 768, 1024, false, true},
        {"a smaller frame", 96, 128, false, true},
        {"another shape", 300, 200, false, true},
        {"clipped", 768, 1024, true, true},
        {"translucent edge on the clear", 200, 300, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(context_->resizeFrame(c.wide, c.high));
        backdrop_->setVisible(c.backdrop);
        StillPicture still;
        // The first frame draws the picture, the next ones show the kept one (then sampled
        // nearest); the button above the dim turns on.
        for (int k = 0; k < 4; ++k) {
            button_->setRotation(10.0f * static_cast<float>(k));
            const Image direct = frame(nullptr, c.clip);
            EXPECT_TRUE(samePixels(frame(&still, c.clip), direct)) << "frame " << k;
        }
        EXPECT_EQ(still.picturesDrawn(), 1);
    }
}

TEST_F(StillPictureTest, DrawsAgainWhenMarkedResizedOrMoving) {
    StillPicture still;
    frame(&still);
    frame(&still);
    ASSERT_EQ(still.picturesDrawn(), 1);

    edge_->setColor({255, 120, 40});
    still.markChanged();
    Image direct = frame(nullptr);
    EXPECT_TRUE(samePixels(frame(&still), direct)) << "marked";
    EXPECT_EQ(still.picturesDrawn(), 2);

    ASSERT_TRUE(context_->resizeFrame(120, 90));
    direct = frame(nullptr);
    EXPECT_TRUE(samePixels(frame(&still), direct)) << "resized";
    EXPECT_EQ(still.picturesDrawn(), 3);

    // An action on a still node: drawn directly, the picture let go of, until it stops.
    edge_->runAction(RotateBy::create(10.0f, 90.0f));
    direct = frame(nullptr);
    EXPECT_TRUE(samePixels(frame(&still), direct)) << "moving";
    EXPECT_FALSE(still.holdsPicture());
    EXPECT_EQ(still.picturesDrawn(), 3);
    edge_->stopAllActions();
    frame(&still);
    EXPECT_TRUE(still.holdsPicture());
    EXPECT_EQ(still.picturesDrawn(), 4);

    // Moving the dim (the last still node) is a change of the transform down to it.
    dim_->setPosition({-50.0f, 30.0f});
    direct = frame(nullptr);
    EXPECT_TRUE(samePixels(frame(&still), direct)) << "last moved";
    EXPECT_EQ(still.picturesDrawn(), 5);

    still.release();
    EXPECT_FALSE(still.holdsPicture());
}

TEST_F(StillPictureTest, FillsLessThanTheDirectDrawing) {
    StillPicture still;
    frame(&still);
    frame(nullptr);
    const RenderStats direct = stats_;
    frame(&still);
    const RenderStats pictured = stats_;
    // The kept picture is opaque all over: drawn unblended, it replaces the held-back clear,
    // and only the button blends.
    EXPECT_EQ(pictured.clearsHidden, 1);
    EXPECT_LT(pictured.filledPixels, direct.filledPixels);
    EXPECT_LT(pictured.blendedPixels, direct.blendedPixels);
    EXPECT_EQ(pictured.syncCalls, 0);
}

}  // namespace
}  // namespace petal
