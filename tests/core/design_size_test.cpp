// One design size for pictures and touches: with any design area on any frame, a sprite's
// pixels read back from the frame sit where a tap queued in view pixels hits it.
#include <gtest/gtest.h>

#include <cmath>

#include "core/director_gl_fixture.h"
#include "core/runtime_fixture.h"
#include "petal/menu.h"
#include "petal/menu_item.h"
#include "petal/sprite.h"
#include "petal/texture.h"

namespace petal::test {
namespace {

struct Shape {
    Size design;    // units
    int frameWide;  // pixels
    int frameHigh;
};

class DesignSizeTest : public DirectorGlTest {
  protected:
    static Director& director() { return Director::shared(); }
    static void tap(Vec2 viewPoint) {
        director().queueTouch(TouchPhase::Began, 1, viewPoint);
        director().mainLoopStep();
        director().queueTouch(TouchPhase::Ended, 1, viewPoint);
        director().mainLoopStep();
    }
};

// Centre and extent (in pixels, top-left origin) of the pure red pixels of `frame`.
struct Blob {
    int count = 0;
    Vec2 centre;
    float wide = 0.0f;
    float high = 0.0f;
};
Blob redBlob(const Image& frame) {
    Blob blob;
    int minX = frame.width(), maxX = -1, minY = frame.height(), maxY = -1;
    double sumX = 0.0, sumY = 0.0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const Color4B c = frame.pixelAt(x, y);
            if (c.r > 200 && c.g < 50 && c.b < 50) {
                ++blob.count;
                sumX += x + 0.5;
                sumY += y + 0.5;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (blob.count > 0) {
        blob.centre = {static_cast<float>(sumX / blob.count),
                       static_cast<float>(sumY / blob.count)};
        blob.wide = static_cast<float>(maxX - minX + 1);
        blob.high = static_cast<float>(maxY - minY + 1);
    }
    return blob;
}

TEST_F(DesignSizeTest, TapsAndPicturesMeetOnAnyDesignAndFrame) {
    const Shape shapes[] = {
        {{500.0f, 300.0f}, 640, 480},    // landscape design, stretched more across than up
        {{300.0f, 600.0f}, 200, 480},    // tall design squeezed across
        {{768.0f, 1024.0f}, 768, 1024},  // one pixel a unit
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(::testing::Message()
                     << shape.design.width << " x " << shape.design.height << " units on "
                     << shape.frameWide << " x " << shape.frameHigh << " pixels");
        director().end();
        ASSERT_TRUE(context_->resizeFrame(shape.frameWide, shape.frameHigh));
        director().view().setFrameSize(
            {static_cast<float>(shape.frameWide), static_cast<float>(shape.frameHigh)});
        director().view().setDesignResolutionSize(shape.design, ResolutionPolicy::ExactFit);

        // A red square a tenth of the design's width, off the centre towards the lower right.
        const int sidePixels = static_cast<int>(shape.design.width / 10.0f);
        const auto side = static_cast<float>(sidePixels);
        const Vec2 place{shape.design.width * 0.7f, shape.design.height * 0.3f};
        Sprite* picture = Sprite::createWithTexture(Texture::createWithImage(
            solidImage(sidePixels, sidePixels, {255, 0, 0, 255}), TextureFilter::Aliased));
        int fired = 0;
        MenuItemSprite* item =
            MenuItemSprite::create(picture, nullptr, nullptr, [&fired](Ref*) { ++fired; });
        ASSERT_NE(item, nullptr);
        Menu* menu = Menu::createWithItem(item);
        menu->setPosition({0.0f, 0.0f});
        item->setPosition(place);
        Scene* scene = Scene::create();
        scene->addChild(menu);
        director().runWithScene(scene);
        director().mainLoopStep();

        const Image frame = renderer_->readPixels();
        ASSERT_EQ(frame.width(), shape.frameWide);
        ASSERT_EQ(frame.height(), shape.frameHigh);
        const Blob blob = redBlob(frame);
        ASSERT_GT(blob.count, 0) << "the picture is not in the frame";
        const Vec2 expected = director().view().convertToView(place);
        EXPECT_NEAR(blob.centre.x, expected.x, 1.0f);
        EXPECT_NEAR(blob.centre.y, expected.y, 1.0f);
        EXPECT_NEAR(blob.wide, side * director().view().scaleX(), 1.5f);
        EXPECT_NEAR(blob.high, side * director().view().scaleY(), 1.5f);

        tap(blob.centre);
        EXPECT_EQ(fired, 1) << "a tap on the picture's pixels misses the item";
        // Just beyond the picture's pixels, left of them and above them: no hit.
        tap({blob.centre.x - blob.wide / 2.0f - 2.0f, blob.centre.y});
        tap({blob.centre.x, blob.centre.y - blob.high / 2.0f - 2.0f});
        EXPECT_EQ(fired, 1) << "a tap beside the picture hits the item";
    }
}

}  // namespace
}  // namespace petal::test
