// Opaque rectangles inside pictures hide what is queued under them: quads wholly under one are
// dropped, filled rectangles partly under one are cut to the pieces that still show. Each case
// draws the same scene twice, once with a flush between what lies under and what lies over (so
// that nothing can be hidden), and the pixels must be the same.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gl_fixture.h"
#include "petal/render_texture.h"
#include "petal/renderer.h"
#include "petal/texture.h"
#include "petal/texture_atlas.h"

namespace petal {
namespace {

using test::GlTest;
using test::near;
using test::quadOver;

// The ground picture is made this many texels wide and high, so over the whole frame it lies texel
// for pixel, and a piece cut wrongly shifts its stripes visibly.
constexpr int kSide = 96;  // the frame in pixels
constexpr Rect kWhole{{0.0f, 0.0f}, {float{kSide}, float{kSide}}};

// A 48 x 48 panel: a different colour in every pixel, opaque but for a border of `border`
// texels at alpha 120.
Image panel(int border) {
    Image image = Image::blank(48, 48);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            // With a border of 4 the edge is x or y in 0..3 and 44..47, which leaves texels 4..43
            // opaque, a 40 x 40 square in the middle.
            const bool edge = x < border || y < border || x >= 48 - border || y >= 48 - border;
            image.setPixel(
                x, y,
                {static_cast<uint8_t>(x * 5), static_cast<uint8_t>(y * 5),
                 static_cast<uint8_t>(200 - x * 3), static_cast<uint8_t>(edge ? 120 : 255)});
        }
    }
    return image;
}

// Opaque stripes, `side` x `side`.
Image stripes(int side) {
    Image image = Image::blank(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // The integer divisions make blocks 3 texels wide and 5 high; (2, 0) gives 0, (3, 0)
            // gives 1 and (3, 5) gives 2, so the colour alternates in both directions.
            image.setPixel(
                x, y, (x / 3 + y / 5) % 2 ? Color4B{30, 200, 90, 255} : Color4B{220, 40, 160, 255});
        }
    }
    return image;
}

// A quad over `rect` turned by `degrees` about its centre.
Quad turned(Rect rect, float degrees) {
    Quad quad = quadOver(rect);
    // Read from the right: the centre goes to the origin, the turn happens there, and the centre
    // is put back. Without the two shifts the quad would swing round the origin and leave its
    // place.
    const Affine turn = Affine::translation({rect.midX(), rect.midY()}) *
                        Affine::rotation(degrees) *
                        Affine::translation({-rect.midX(), -rect.midY()});
    for (QuadVertex& corner : quad.corners) {
        corner.position = turn.apply(corner.position);
    }
    return quad;
}

class RendererHidingTest : public GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        // A fatal failure here keeps the test body from running, so the pixel positions below can
        // rely on a 96 x 96 frame.
        ASSERT_TRUE(context_->resizeFrame(kSide, kSide));
    }
};

TEST_F(RendererHidingTest, OpaqueRectanglesInsidePicturesHideWhatIsUnderThemAndNothingElse) {
    Texture* soft = Texture::createWithImage(panel(4));
    Texture* sharp = Texture::createWithImage(panel(4), TextureFilter::Aliased);
    Texture* ground = Texture::createWithImage(stripes(kSide));
    Texture* smallStripes = Texture::createWithImage(stripes(16));
    TextureAtlas atlas(128);
    Texture* atlased = atlas.add(panel(4));
    // Fatal, because the pointer is dereferenced a few lines below.
    ASSERT_NE(atlased, nullptr);
    ASSERT_EQ(soft->opaqueRects().size(), 1u);
    // A border of 4 leaves 48 - 2 * 4 = 40 texels each way.
    EXPECT_EQ(soft->opaqueRects()[0], (Texture::TexelRect{4, 4, 40, 40}));
    // The atlased panel must report the same numbers as the stand-alone one, so they count from
    // the picture's own corner wherever it lies on the page.
    EXPECT_EQ(atlased->opaqueRects(), soft->opaqueRects());
    EXPECT_FALSE(soft->isOpaque());

    // The quad spans 24..72 both ways and its opaque middle 28..68, which is 1600 of the frame's
    // 9216 pixels.
    const Rect at1to1{{24.0f, 24.0f}, {48.0f, 48.0f}};  // the panel, texel for pixel
    const BlendFunc premultiplied = BlendFunc::premultiplied();
    // What lies under: the ground, a window of translucent colour, and a small opaque picture
    // wholly under the panel's opaque middle (too small itself to hide anything).
    const auto under = [&](Renderer& r) {
        r.drawTexturedQuad(ground, quadOver(kWhole), premultiplied);
        r.drawColorQuad(quadOver(kWhole, {0, 60, 0, 60}), premultiplied);
        // It spans 40..50, well inside 28..68, and so is the one quad the panel drops; the ground
        // and the colour window reach past the middle and are the two that get cut.
        r.drawTexturedQuad(smallStripes, quadOver({{40.0f, 40.0f}, {10.0f, 10.0f}}), premultiplied);
    };
    struct Case {
        const char* name;
        Size units;  // of the frame (zero: a unit a pixel)
        std::function<void(Renderer&)> under;
        std::function<void(Renderer&)> over;
        // The counts expected from the run without the flush: quads dropped whole, then quads cut
        // to pieces.
        int hidden;
        int trimmed;
        bool renderTexture = false;  // drawn into a render texture instead of the frame
    };
    const Case cases[] = {
        {"texel for pixel: the two windows cut round its middle, the small one dropped",
         {},
         under,
         [&](Renderer& r) { r.drawTexturedQuad(soft, quadOver(at1to1), premultiplied); },
         1,
         2},
        {"stretched by an odd factor",
         {},
         under,
         [&](Renderer& r) {
             // The opaque middle now runs over x from 20.5 + 4 * 51 / 48 = 24.75 to 67.25, so its
             // edges fall inside pixels. A pixel it covers in part still needs what lies under.
             r.drawTexturedQuad(soft, quadOver({{20.5f, 17.25f}, {51.0f, 47.5f}}), premultiplied);
         },
         1,
         2},
        {"flipped both ways",
         {},
         under,
         [&](Renderer& r) {
             Quad flipped = quadOver(at1to1);
             for (QuadVertex& corner : flipped.corners) {
                 // The texture coordinates now run backwards across the quad; the border is even,
                 // so the opaque middle still lands on 28..68.
                 corner.u = 1.0f - corner.u;
                 corner.v = 1.0f - corner.v;
             }
             r.drawTexturedQuad(soft, flipped, premultiplied);
         },
         1,
         2},
        {"aliased sampling",
         {},
         under,
         [&](Renderer& r) { r.drawTexturedQuad(sharp, quadOver(at1to1), premultiplied); },
         1,
         2},
        {"from an atlas page",
         {},
         under,
         [&](Renderer& r) { r.drawTexturedQuad(atlased, quadOver(at1to1), premultiplied); },
         1,
         2},
        {"straight alpha and an opaque tint",
         {},
         under,
         [&](Renderer& r) {
             // A tint of alpha 255 leaves the middle's alpha at 255, so nothing from below shows
             // through it.
             r.drawTexturedQuad(soft, quadOver(at1to1, {200, 150, 90, 255}),
                                BlendFunc::straightAlpha());
         },
         1,
         2},
        {"two units a pixel",
         {kSide * 2.0f, kSide * 2.0f},
         [&](Renderer& r) {
             r.drawTexturedQuad(ground, quadOver({{0, 0}, {kSide * 2.0f, kSide * 2.0f}}),
                                premultiplied);
             r.drawTexturedQuad(smallStripes, quadOver({{90, 90}, {20, 20}}), premultiplied);
         },
         [&](Renderer& r) {
             // In units the opaque middle is about 66.3..119.7, which is 33.2..59.8 in pixels. The
             // small picture at 90..110 units lies inside it and is dropped; the ground is cut.
             r.drawTexturedQuad(soft, quadOver({{61.0f, 61.0f}, {64.0f, 64.0f}}), premultiplied);
         },
         1,
         1},
        {"under its translucent border: drawn",
         {},
         [&](Renderer& r) {
             // This strip spans x 23..31: it shows under the translucent border and loses just the
             // part beyond x = 28, so it counts as cut.
             r.drawTexturedQuad(smallStripes, quadOver({{23.0f, 23.0f}, {8.0f, 50.0f}}),
                                premultiplied);
             // Turned by 30 degrees it reaches about 37.8..54.2, still wholly inside 28..68. A
             // turned quad can be dropped whole even though it is not cut.
             r.drawTexturedQuad(smallStripes, turned({{40.0f, 40.0f}, {12.0f, 12.0f}}, 30.0f),
                                premultiplied);
         },
         [&](Renderer& r) { r.drawTexturedQuad(soft, quadOver(at1to1), premultiplied); },
         1,
         1},
        {"a turned quad partly under it: drawn whole",
         {},
         [&](Renderer& r) {
             // Turned by 20 degrees it reaches about 20.8..59.2, past the middle's edge at 28, so
             // it cannot be dropped.
             r.drawTexturedQuad(smallStripes, turned({{25.0f, 25.0f}, {30.0f, 30.0f}}, 20.0f),
                                premultiplied);
         },
         [&](Renderer& r) { r.drawTexturedQuad(soft, quadOver(at1to1), premultiplied); },
         0,
         0},
        {"a shaded window under it: drawn whole",
         {},
         [&](Renderer& r) {
             Quad shaded = quadOver(kWhole, {0, 60, 0, 60});
             // One corner of another colour makes the colour vary across the window, unlike the
             // even window that is cut in the other cases.
             shaded.corners[3].color = {60, 0, 0, 60};
             r.drawColorQuad(shaded, premultiplied);
         },
         [&](Renderer& r) { r.drawTexturedQuad(soft, quadOver(at1to1), premultiplied); },
         0,
         0},
        {"inside a clip",
         {},
         [&](Renderer& r) {
             // The clip is pushed here and popped by the upper layer, so both layers are drawn
             // inside it, with or without the flush between them.
             r.pushClipRect({{10.0f, 38.0f}, {70.0f, 20.0f}});
             under(r);
         },
         [&](Renderer& r) {
             r.drawTexturedQuad(soft, quadOver(at1to1), premultiplied);
             r.popClipRect();
         },
         1,
         2},
        {"into a render texture",
         {},
         under,
         [&](Renderer& r) { r.drawTexturedQuad(soft, quadOver(at1to1), premultiplied); },
         1,
         2,
         true},
        {"opaque colour",
         {},
         under,
         [&](Renderer& r) {
             // Plain colour has no translucent border, so the whole 50 x 30 rectangle hides, and
             // it contains the small picture at 40..50.
             r.drawColorQuad(quadOver({{20.0f, 30.0f}, {50.0f, 30.0f}}, {9, 9, 9, 255}),
                             premultiplied);
         },
         1,
         2},
        {"the replace blend, whatever the picture",
         {},
         under,
         [&](Renderer& r) { r.drawTexturedQuad(soft, quadOver(at1to1), BlendFunc::replace()); },
         1,
         2},
        {"turned: hides nothing",
         {},
         under,
         [&](Renderer& r) { r.drawTexturedQuad(soft, turned(at1to1, 10.0f), premultiplied); },
         0,
         0},
        {"a translucent tint: hides nothing",
         {},
         under,
         [&](Renderer& r) {
             // The tint's alpha of 200 brings even the opaque middle below 255, so the ground
             // shows through everywhere.
             r.drawTexturedQuad(soft, quadOver(at1to1, {200, 200, 200, 200}), premultiplied);
         },
         0,
         0},
        {"a colour mask: hides nothing",
         {},
         under,
         [&](Renderer& r) {
             // With alpha masked off, the frame keeps the alpha written by the lower layer, which
             // therefore has to be drawn.
             r.setColorMask({true, true, true, false});
             r.drawTexturedQuad(soft, quadOver(at1to1), premultiplied);
             // Put back so that the next scene starts from the full mask.
             r.setColorMask(ColorMask::all());
         },
         0,
         0},
        {"too small a share of the target: hides nothing",
         {},
         under,
         [&](Renderer& r) {
             // The opaque middle shrinks to 10 x 10, about 1% of the frame, against about 17% for
             // the panel at full size.
             r.drawTexturedQuad(soft, quadOver({{30.0f, 30.0f}, {12.0f, 12.0f}}), premultiplied);
         },
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::LayeredFrame frame{c.under, c.over, c.renderTexture, c.units};
        // The reference run: the flush sends the lower layer before the upper one is queued, so
        // nothing may be counted as hidden.
        const auto [reference, sent] = test::drawLayered(*renderer_, frame, true);
        EXPECT_EQ(sent.quadsHidden, 0);
        const auto [pixels, stats] = test::drawLayered(*renderer_, frame, false);
        EXPECT_EQ(stats.quadsHidden, c.hidden);
        EXPECT_EQ(stats.quadsTrimmed, c.trimmed);
        if (c.hidden + c.trimmed > 0) {
            // Hiding must save fill as well as raise the counters; where nothing is hidden or cut,
            // the fill must match the reference exactly.
            EXPECT_LT(stats.filledPixels, sent.filledPixels);
        } else {
            EXPECT_EQ(stats.filledPixels, sent.filledPixels);
        }
        EXPECT_TRUE(test::samePixels(pixels, reference));
    }
}

// The opaque middle of a picture that is not opaque all over goes without blending, in a run of
// its own; its border is blended. Each pixel must be the picture's texel over what was there.
TEST_F(RendererHidingTest, TheOpaqueMiddleOfAPictureIsDrawnWithoutBlending) {
    const Image picture = panel(4);
    // Aliased sampling at one texel a pixel gives every pixel a single texel, so the expected
    // colour can be worked out exactly.
    Texture* sharp = Texture::createWithImage(picture, TextureFilter::Aliased);
    const Color4B ground{30, 200, 90, 255};
    ASSERT_TRUE(renderer_->beginFrame());
    renderer_->clear({30 / 255.0f, 200 / 255.0f, 90 / 255.0f, 1.0f});
    // The clear is sent and the counters are zeroed before the panel is queued, so the figures
    // below belong to the panel alone.
    renderer_->flush();
    renderer_->resetStats();
    renderer_->drawTexturedQuad(sharp, quadOver({{24.0f, 24.0f}, {48.0f, 48.0f}}),
                                BlendFunc::premultiplied());
    renderer_->endFrame();
    const RenderStats& stats = renderer_->stats();
    EXPECT_EQ(stats.drawCalls, 2);
    EXPECT_EQ(stats.quadsUnblended, 1);
    // The middle and the border pieces together fill 2304 pixels, the same as one whole quad, so
    // splitting the picture must not fill any pixel twice.
    EXPECT_EQ(stats.filledPixels, 48 * 48);
    // Just the border is blended: 2304 - 1600 = 704 pixels.
    EXPECT_EQ(stats.blendedPixels, 48 * 48 - 40 * 40);
    const Image frame = renderer_->readPixels();
    for (int row = 0; row < 48; ++row) {
        for (int x = 0; x < 48; ++x) {
            const Color4B texel = picture.pixelAt(x, row);
            auto over = [&](uint8_t s, uint8_t d) {
                // The 127 rounds to nearest. Corner texel (0, 0) has blue 200 and alpha 120 over
                // ground blue 90: (24000 + 12150 + 127) / 255 = 142. At alpha 255 the result is
                // the texel itself.
                return static_cast<uint8_t>((s * texel.a + d * (255 - texel.a) + 127) / 255);
            };
            const Color4B want{over(texel.r, ground.r), over(texel.g, ground.g),
                               over(texel.b, ground.b), 255};
            // Drawing counts y upwards but the image read back has its top row first, so the
            // quad's top at y = 72 is row 96 - 72 = 24. The tolerance of 1 allows for rounding on
            // the way through the blend.
            ASSERT_TRUE(near(frame.pixelAt(24 + x, kSide - 72 + row), want, 1))
                << "at " << x << ", " << row;
        }
    }
}

}  // namespace
}  // namespace petal
