// Sprites drawn into render textures: tint and opacity, mirroring, texture rectangles.
#include <gtest/gtest.h>

#include "gl_fixture.h"
#include "petal/render_texture.h"
#include "petal/sprite.h"
#include "petal/texture.h"

namespace petal {
namespace {

using test::GlTest;
using test::near;
using test::solidImage;

// Four columns red, green, blue, white, one row: tells left from right.
Texture* stripeTexture() {
    Image image = Image::blank(4, 1);
    const Color4B colors[] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    // The stripes are all different, so a mirrored row or a shifted texture rectangle shows up in
    // the colours read back. Aliased filtering keeps each column's exact colour, which lets the
    // tests compare with EXPECT_EQ.
    for (int x = 0; x < 4; ++x) {
        image.setPixel(x, 0, colors[x]);
    }
    return Texture::createWithImage(image, TextureFilter::Aliased);
}

// Each call makes a fresh target, so earlier drawings never show through. The node is visited with
// the identity transform, so its position is in target pixels counted from the lower-left corner.
// The pixels are read only after end().
Image drawAlone(Node* node, int width, int height) {
    RenderTexture* target = RenderTexture::create(width, height);
    target->begin();
    node->visit(*Renderer::current(), Affine::identity());
    target->end();
    return target->readImage();
}

TEST_F(GlTest, TintAndOpacityMultiplyTheTexture) {
    Sprite* sprite =
        Sprite::createWithTexture(Texture::createWithImage(solidImage(2, 2, {255, 255, 255, 255})));
    sprite->setPosition({1.0f, 1.0f});
    const struct {
        Color3B tint;
        uint8_t opacity;
        // Colour as read back, not multiplied by alpha: tint 200 at opacity 128 is still expected
        // as 200, not about 100. At opacity 0 nothing of the tint remains, so all four channels
        // are zero.
        Color4B want;
    } cases[] = {
        {{255, 255, 255}, 255, {255, 255, 255, 255}},
        {{200, 100, 50}, 255, {200, 100, 50, 255}},
        {{255, 255, 255}, 128, {255, 255, 255, 128}},
        {{200, 100, 50}, 128, {200, 100, 50, 128}},
        {{200, 100, 50}, 0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        sprite->setColor(c.tint);
        sprite->setOpacity(c.opacity);
        EXPECT_TRUE(near(drawAlone(sprite, 2, 2).pixelAt(0, 0), c.want, 2))
            << "tint " << int{c.tint.r} << " opacity " << int{c.opacity};
    }
}

TEST_F(GlTest, FlipsAndNegativeScalesMirrorThePicture) {
    Sprite* sprite = Sprite::createWithTexture(stripeTexture());
    // Half of the 4 x 1 target, so the picture covers it exactly, one texel to a pixel.
    sprite->setPosition({2.0f, 0.5f});
    // Draws anew on each call, so it shows whatever flip or scale was set just before.
    auto row = [&] {
        const Image image = drawAlone(sprite, 4, 1);
        return std::vector<Color4B>{image.pixelAt(0, 0), image.pixelAt(1, 0), image.pixelAt(2, 0),
                                    image.pixelAt(3, 0)};
    };
    const Color4B red{255, 0, 0, 255};
    const Color4B white{255, 255, 255, 255};
    EXPECT_EQ(row().front(), red);
    sprite->setFlipX(true);
    EXPECT_EQ(row().front(), white);
    EXPECT_EQ(row().back(), red);
    sprite->setFlipX(false);
    // The scale mirrors about the sprite's position, the middle of the target, so the picture
    // stays on the same four pixels.
    sprite->setScaleX(-1.0f);
    EXPECT_EQ(row().front(), white);
    sprite->setFlipX(true);  // both: mirrored twice
    EXPECT_EQ(row().front(), red);

    // Vertically: a 1 x 2 picture, top red, bottom blue; read back top-down.
    Image tall = Image::blank(1, 2);
    tall.setPixel(0, 0, {255, 0, 0, 255});
    tall.setPixel(0, 1, {0, 0, 255, 255});
    Sprite* upright = Sprite::createWithTexture(Texture::createWithImage(tall));
    upright->texture()->setFilter(TextureFilter::Aliased);
    upright->setPosition({0.5f, 1.0f});
    EXPECT_EQ(drawAlone(upright, 1, 2).pixelAt(0, 0), red);
    upright->setFlipY(true);
    EXPECT_EQ(drawAlone(upright, 1, 2).pixelAt(0, 0), (Color4B{0, 0, 255, 255}));
}

TEST_F(GlTest, TextureRectangleAndReplacedTextureKeepTheSize) {
    // Starts at column 1 and is two wide: the green and blue stripes.
    Sprite* sprite = Sprite::createWithTextureRect(stripeTexture(), {{1.0f, 0.0f}, {2.0f, 1.0f}});
    EXPECT_EQ(sprite->contentSize(), (Size{2.0f, 1.0f}));
    sprite->setPosition({1.0f, 0.5f});
    Image image = drawAlone(sprite, 2, 1);
    EXPECT_EQ(image.pixelAt(0, 0), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(image.pixelAt(1, 0), (Color4B{0, 0, 255, 255}));

    // The new texture is 8 x 8, yet the sprite must stay 2 x 1 instead of taking the texture's
    // size.
    sprite->setTexture(Texture::createWithImage(solidImage(8, 8, {9, 9, 9, 255})));
    EXPECT_EQ(sprite->contentSize(), (Size{2.0f, 1.0f}));
    image = drawAlone(sprite, 2, 1);
    EXPECT_EQ(image.pixelAt(1, 0), (Color4B{9, 9, 9, 255}));
}

TEST_F(GlTest, SmoothSamplingBlendsNeighboursAndAliasedKeepsHardEdges) {
    // A 2 x 1 picture, black | white, stretched to 8 pixels wide.
    Image pair = Image::blank(2, 1);
    pair.setPixel(0, 0, {0, 0, 0, 255});
    pair.setPixel(1, 0, {255, 255, 255, 255});
    Sprite* sprite = Sprite::createWithTexture(Texture::createWithImage(pair));
    sprite->setScaleX(4.0f);
    sprite->setPosition({4.0f, 0.5f});
    EXPECT_EQ(sprite->texture()->filter(), TextureFilter::Smooth);
    const Image smooth = drawAlone(sprite, 8, 1);
    // Stretched four times, the texel centres lie at 2 and 6. Pixel 3 has its centre at 3.5, (3.5
    // - 2) / 4 = 0.375 of the way to white, so about 96. The wide bounds only require a blend.
    EXPECT_GT(smooth.pixelAt(3, 0).r, 10);
    EXPECT_LT(smooth.pixelAt(3, 0).r, 245);
    sprite->texture()->setFilter(TextureFilter::Aliased);
    const Image aliased = drawAlone(sprite, 8, 1);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(aliased.pixelAt(x, 0).r, x < 4 ? 0 : 255) << x;
    }

    // A change between two drawings of one batch applies to the later one only.
    RenderTexture* both = RenderTexture::create(8, 2);
    // Shares the first sprite's texture, so the filter change between the two visits concerns both
    // drawings.
    Sprite* second = Sprite::createWithTexture(sprite->texture());
    second->setScaleX(4.0f);
    second->setPosition({4.0f, 1.5f});
    sprite->setPosition({4.0f, 0.5f});
    both->begin();
    sprite->visit(*renderer_, Affine::identity());  // bottom row, aliased
    // If the filter were read only when the batch is sent, the sprite already visited would come
    // out smooth as well.
    sprite->texture()->setFilter(TextureFilter::Smooth);
    second->visit(*renderer_, Affine::identity());  // top row, smooth
    both->end();
    const Image rows = both->readImage();
    // Image rows count from the top, so row 1 is the sprite placed at y 0.5 and row 0 the one at y
    // 1.5.
    EXPECT_EQ(rows.pixelAt(3, 1).r, 0);
    EXPECT_GT(rows.pixelAt(3, 0).r, 10);
}

TEST_F(GlTest, TextureCreatedWithoutAContextUploadsOnFirstDraw) {
    context_->makeCurrent();
    Image image = solidImage(2, 2, {10, 20, 30, 255});
    // Made while no context is current: the pixels wait for the first draw.
    std::unique_ptr<GlContext> other =
        createHeadlessGlContext({.framePixelsWide = 4, .framePixelsHigh = 4});
    // Creating the second context took over from context_, so destroying it leaves none current,
    // as the assertion confirms.
    other.reset();
    ASSERT_EQ(GlContext::current(), nullptr);
    Texture* texture = Texture::createWithImage(image);
    // The size is known from the image, before any upload.
    EXPECT_EQ(texture->pixelsWide(), 2);
    // Drawing needs a current context again, and the waiting pixels are uploaded into this one.
    ASSERT_TRUE(context_->makeCurrent());
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition({1.0f, 1.0f});
    EXPECT_EQ(drawAlone(sprite, 2, 2).pixelAt(1, 1), (Color4B{10, 20, 30, 255}));
}

}  // namespace
}  // namespace petal
