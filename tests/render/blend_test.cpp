// Pixels drawn with each blend pair the game uses, the alpha-only colour mask and the polish
// mask's half-transparent rim, read back from render textures.
#include <gtest/gtest.h>

#include <cmath>

#include "gl_fixture.h"
#include "petal/render_texture.h"
#include "petal/sprite.h"
#include "petal/texture.h"

namespace petal {
namespace {

using test::GlTest;
using test::near;
using test::solidImage;

// Premultiplied RGBA in 0..1.
struct Premul {
    float r, g, b, a;
};

float factor(uint32_t f, const Premul& s, const Premul& d) {
    switch (f) {
        case kBlendZero:
            return 0.0f;
        case kBlendOne:
            return 1.0f;
        case kBlendSrcAlpha:
            return s.a;
        case kBlendOneMinusSrcAlpha:
            return 1.0f - s.a;
        case kBlendDstAlpha:
            return d.a;
        default:
            ADD_FAILURE() << "factor not in the table";
            return 0.0f;
    }
}

// GL's blend equation on premultiplied values, turned into the straight RGBA8 readImage gives.
Color4B expectedStraight(BlendFunc blend, const Premul& s, const Premul& d) {
    const float fs = factor(blend.src, s, d);
    const float fd = factor(blend.dst, s, d);
    const float out[4] = {s.r * fs + d.r * fd, s.g * fs + d.g * fd, s.b * fs + d.b * fd,
                          s.a * fs + d.a * fd};
    const float a = out[3];
    auto channel = [a](float v) {
        const float straight = a > 0.0f ? std::fmin(v / a, 1.0f) : 0.0f;
        return static_cast<uint8_t>(std::lround(straight * 255.0f));
    };
    return {channel(out[0]), channel(out[1]), channel(out[2]),
            static_cast<uint8_t>(std::lround(a * 255.0f))};
}

// Draws a 4 x 4 sprite of straight colour `source` over a render texture cleared to `dest`
// (premultiplied) with `blend`, and returns the centre pixel.
Color4B drawOver(BlendFunc blend, Color4B source, const Premul& dest) {
    RenderTexture* target = RenderTexture::create(4, 4);
    Sprite* sprite = Sprite::createWithTexture(Texture::createWithImage(solidImage(4, 4, source)));
    sprite->setPosition({2.0f, 2.0f});
    sprite->setBlendFunc(blend);
    target->beginAndClear(dest.r, dest.g, dest.b, dest.a);
    sprite->visit(*Renderer::current(), Affine::identity());
    target->end();
    return target->readImage().pixelAt(2, 2);
}

TEST_F(GlTest, EveryBlendPairOfTheGameReachesGlAsGiven) {
    const BlendFunc pairs[] = {
        {kBlendOne, kBlendOneMinusSrcAlpha},
        {kBlendSrcAlpha, kBlendOneMinusSrcAlpha},
        {kBlendZero, kBlendOneMinusSrcAlpha},
        {kBlendDstAlpha, kBlendZero},
        {kBlendOne, kBlendZero},
    };
    // Half-transparent red over mostly opaque blue, and opaque green over half-transparent gray.
    const struct {
        Color4B source;
        Premul dest;
    } scenes[] = {{{255, 0, 0, 128}, {0.0f, 0.0f, 0.8f, 0.8f}},
                  {{0, 255, 0, 255}, {0.25f, 0.25f, 0.25f, 0.5f}}};
    for (const auto& scene : scenes) {
        const Premul s{scene.source.r / 255.0f * scene.source.a / 255.0f,
                       scene.source.g / 255.0f * scene.source.a / 255.0f,
                       scene.source.b / 255.0f * scene.source.a / 255.0f, scene.source.a / 255.0f};
        for (const BlendFunc& blend : pairs) {
            SCOPED_TRACE(testing::Message()
                         << "blend (0x" << std::hex << blend.src << ", 0x" << blend.dst
                         << ") source alpha " << std::dec << int{scene.source.a});
            EXPECT_TRUE(near(drawOver(blend, scene.source, scene.dest),
                             expectedStraight(blend, s, scene.dest), 2));
        }
    }
    // Spot values: premultiplied half red over opaque blue is (128, 0, 127) opaque; (DST_ALPHA,
    // ZERO) over a transparent destination leaves nothing.
    EXPECT_TRUE(near(
        drawOver({kBlendOne, kBlendOneMinusSrcAlpha}, {255, 0, 0, 128}, {0.0f, 0.0f, 1.0f, 1.0f}),
        {128, 0, 127, 255}, 1));
    EXPECT_TRUE(near(drawOver({kBlendDstAlpha, kBlendZero}, {255, 0, 0, 255}, {0, 0, 0, 0}),
                     {0, 0, 0, 0}, 0));
}

// The polish mask: scenery drawn into a render texture, then a mask drawn with the colour mask
// on alpha only and blend (ZERO, ONE_MINUS_SRC_ALPHA), so alpha becomes alpha x (1 - mask alpha)
// and the colours stay. Laid with (SRC_ALPHA, ONE_MINUS_SRC_ALPHA) over paint, the paint shows
// fully through the opaque part of the mask, at half strength through its half-transparent rim,
// and not at all where the mask is clear.
TEST_F(GlTest, AlphaOnlyMaskPunchesAHoleWithAHalfTransparentRim) {
    // Mask columns: opaque, half, clear.
    Image maskImage = Image::blank(3, 1);
    maskImage.setPixel(0, 0, {255, 255, 255, 255});
    maskImage.setPixel(1, 0, {255, 255, 255, 128});
    maskImage.setPixel(2, 0, {255, 255, 255, 0});
    Texture* maskTexture = Texture::createWithImage(maskImage, TextureFilter::Aliased);
    Sprite* mask = Sprite::createWithTexture(maskTexture);
    mask->setPosition({1.5f, 0.5f});
    mask->setBlendFunc({kBlendZero, kBlendOneMinusSrcAlpha});
    Sprite* scenery =
        Sprite::createWithTexture(Texture::createWithImage(solidImage(3, 1, {200, 100, 0, 255})));
    scenery->setPosition({1.5f, 0.5f});

    RenderTexture* polish = RenderTexture::create(3, 1);
    Renderer& renderer = *Renderer::current();
    polish->beginAndClear(0, 0, 0, 0);
    scenery->visit(renderer, Affine::identity());
    renderer.setColorMask(ColorMask::alphaOnly());
    mask->visit(renderer, Affine::identity());
    renderer.setColorMask(ColorMask::all());
    EXPECT_EQ(renderer.colorMask(), ColorMask::all());
    polish->end();
    const Image punched = polish->readImage();
    EXPECT_EQ(punched.pixelAt(0, 0).a, 0);
    EXPECT_NEAR(punched.pixelAt(1, 0).a, 127, 1);
    EXPECT_EQ(punched.pixelAt(2, 0).a, 255);
    EXPECT_TRUE(near(punched.pixelAt(2, 0), {200, 100, 0, 255}, 0));

    // Over green paint with its display sprite's (SRC_ALPHA, ONE_MINUS_SRC_ALPHA).
    polish->sprite()->setBlendFunc(BlendFunc::straightAlpha());
    polish->setPosition({1.5f, 0.5f});
    RenderTexture* screen = RenderTexture::create(3, 1);
    screen->beginAndClear(0.0f, 1.0f, 0.0f, 1.0f);
    polish->visit(renderer, Affine::identity());
    screen->end();
    const Image shown = screen->readImage();
    EXPECT_TRUE(near(shown.pixelAt(0, 0), {0, 255, 0, 255}, 1));  // hole: paint only
    // Rim: colour half scenery, half paint, (100, 178, 0); SRC_ALPHA also scales the alpha, so
    // 0.5 x 0.5 + 0.5 = 0.75 is stored and the straight read-back is (100, 178, 0) / 0.75.
    EXPECT_TRUE(near(shown.pixelAt(1, 0), {134, 238, 0, 191}, 2));
    EXPECT_TRUE(near(shown.pixelAt(2, 0), {200, 100, 0, 255}, 1));  // scenery only
}

// The nail cut: the mask copied with (ONE, ZERO), then the picture with (DST_ALPHA, ZERO) takes
// the mask's alpha and drops its colour.
TEST_F(GlTest, DstAlphaCutKeepsThePictureInsideTheMask) {
    Image maskImage = Image::blank(2, 1);
    maskImage.setPixel(0, 0, {9, 9, 9, 255});
    maskImage.setPixel(1, 0, {9, 9, 9, 128});
    Sprite* mask = Sprite::createWithTexture(Texture::createWithImage(maskImage));
    mask->texture()->setFilter(TextureFilter::Aliased);
    mask->setBlendFunc(BlendFunc::replace());
    mask->setPosition({1.0f, 0.5f});
    Sprite* red =
        Sprite::createWithTexture(Texture::createWithImage(solidImage(2, 1, {255, 0, 0, 255})));
    red->setBlendFunc({kBlendDstAlpha, kBlendZero});
    red->setPosition({1.0f, 0.5f});
    RenderTexture* cut = RenderTexture::create(2, 1);
    cut->begin();
    mask->visit(*Renderer::current(), Affine::identity());
    red->visit(*Renderer::current(), Affine::identity());
    cut->end();
    const Image image = cut->readImage();
    EXPECT_TRUE(near(image.pixelAt(0, 0), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(near(image.pixelAt(1, 0), {255, 0, 0, 128}, 1));
}

}  // namespace
}  // namespace petal
