// The renderer's fill savings: blending off where a quad replaces what is under it, the shader
// forms without the colour multiply or the texture fetch, and drawings hidden under a later
// opaque quad covering the whole target. Each must leave the pixels as the general path draws
// them, and must not apply where it would change them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "petal/render_texture.h"
#include "petal/renderer.h"
#include "petal/texture.h"

namespace petal {
namespace {

using test::GlTest;
using test::near;
using test::quadOver;

constexpr int kSide = 64;  // the frame's size in these tests, one unit a pixel
constexpr Rect kWhole{{0.0f, 0.0f}, {float{kSide}, float{kSide}}};
constexpr Rect kPatch{{8.0f, 8.0f}, {16.0f, 16.0f}};  // 1:1 with the 16 x 16 pictures

// A 16 x 16 picture with a different colour in every pixel; `alpha` for all of them.
Image patterned(uint8_t alpha) {
    Image image = Image::blank(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            image.setPixel(x, y,
                           {static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16),
                            static_cast<uint8_t>(255 - x * 8 - y * 4), alpha});
        }
    }
    return image;
}

uint8_t mul(unsigned a, unsigned b) {
    return static_cast<uint8_t>((a * b + 127u) / 255u);
}

// Premultiplied colour of `straight`.
Color4B premultiplied(Color4B straight) {
    return {mul(straight.r, straight.a), mul(straight.g, straight.a), mul(straight.b, straight.a),
            straight.a};
}

class RendererFillTest : public GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        ASSERT_TRUE(context_->resizeFrame(kSide, kSide));
    }

    // Opaque stripes over the whole frame, so blending shows in every pixel under the patch.
    void drawBackground() {
        Image stripes = Image::blank(kSide, kSide);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                stripes.setPixel(x, y, backgroundAt(x, y));
            }
        }
        Texture* texture = Texture::createWithImage(stripes, TextureFilter::Aliased);
        renderer_->drawTexturedQuad(texture, quadOver(kWhole), BlendFunc::premultiplied());
    }
    static Color4B background(int which) {
        return which == 0 ? Color4B{30, 200, 90, 255} : Color4B{220, 40, 160, 255};
    }
    // The stripes' first row is the frame's top one, as is the read-back's.
    static Color4B backgroundAt(int x, int row) {
        return (x / 3 + row / 5) % 2 ? background(0) : background(1);
    }
};

// Blending is switched off only where the result cannot differ; the pixels are checked against
// the blend worked out here, so a case that wrongly drops blending shows the stripes missing.
TEST_F(RendererFillTest, BlendingIsLeftOutOnlyWhereTheQuadReplacesWhatIsUnderIt) {
    struct Case {
        const char* name;
        uint8_t pictureAlpha;  // every pixel's (straight)
        Color4B tint;          // premultiplied corner colour
        BlendFunc blend;
        ColorMask mask;
        bool colorQuad;  // a plain colour quad (the tint) instead of the picture
        bool unblended;  // the quad is drawn with blending off
    };
    const BlendFunc additive{kBlendOne, kBlendOne};
    const Case cases[] = {
        {"opaque picture",
         255,
         {255, 255, 255, 255},
         BlendFunc::premultiplied(),
         ColorMask::all(),
         false,
         true},
        {"straight alpha",
         255,
         {255, 255, 255, 255},
         BlendFunc::straightAlpha(),
         ColorMask::all(),
         false,
         true},
        {"opaque tint",
         255,
         {200, 100, 50, 255},
         BlendFunc::premultiplied(),
         ColorMask::all(),
         false,
         true},
        {"replace", 255, {255, 255, 255, 255}, BlendFunc::replace(), ColorMask::all(), false, true},
        {"opaque colour",
         255,
         {10, 120, 250, 255},
         BlendFunc::premultiplied(),
         ColorMask::all(),
         true,
         true},
        {"translucent tint",
         255,
         {100, 100, 100, 128},
         BlendFunc::premultiplied(),
         ColorMask::all(),
         false,
         false},
        {"translucent picture",
         128,
         {255, 255, 255, 255},
         BlendFunc::premultiplied(),
         ColorMask::all(),
         false,
         false},
        {"additive", 255, {255, 255, 255, 255}, additive, ColorMask::all(), false, false},
        {"opaque under a colour mask",
         255,
         {255, 255, 255, 255},
         BlendFunc::premultiplied(),
         ColorMask::alphaOnly(),
         false,
         true},
        {"translucent under a colour mask",
         100,
         {255, 255, 255, 255},
         BlendFunc::premultiplied(),
         ColorMask::alphaOnly(),
         false,
         false},
        {"translucent colour",
         255,
         {60, 0, 30, 96},
         BlendFunc::premultiplied(),
         ColorMask::all(),
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image picture = patterned(c.pictureAlpha);
        Texture* texture = Texture::createWithImage(picture, TextureFilter::Aliased);
        EXPECT_EQ(texture->isOpaque(), c.pictureAlpha == 255);
        ASSERT_TRUE(renderer_->beginFrame());
        drawBackground();
        renderer_->flush();
        renderer_->resetStats();
        renderer_->setColorMask(c.mask);
        if (c.colorQuad) {
            renderer_->drawColorQuad(quadOver(kPatch, c.tint), c.blend);
        } else {
            renderer_->drawTexturedQuad(texture, quadOver(kPatch, c.tint), c.blend);
        }
        renderer_->setColorMask(ColorMask::all());
        renderer_->endFrame();
        EXPECT_EQ(renderer_->stats().quadsUnblended, c.unblended ? 1 : 0);
        const Image frame = renderer_->readPixels();
        for (int row = 0; row < kSide; ++row) {
            for (int x = 0; x < kSide; ++x) {
                const Color4B under = backgroundAt(x, row);
                Color4B want = under;
                const int px = x - 8;
                const int py = row - (kSide - 24);  // the patch's first row from the top
                if (px >= 0 && px < 16 && py >= 0 && py < 16 && c.mask == ColorMask::all()) {
                    const Color4B texel = c.colorQuad ? Color4B{255, 255, 255, 255}
                                                      : premultiplied(picture.pixelAt(px, py));
                    const Color4B src{mul(texel.r, c.tint.r), mul(texel.g, c.tint.g),
                                      mul(texel.b, c.tint.b), mul(texel.a, c.tint.a)};
                    auto over = [&](uint8_t s, uint8_t d) -> uint8_t {
                        const unsigned keep = c.blend == additive ? 255u : 255u - src.a;
                        const unsigned sum = s + unsigned{mul(d, keep)};
                        return static_cast<uint8_t>(sum > 255u ? 255u : sum);
                    };
                    want = {over(src.r, under.r), over(src.g, under.g), over(src.b, under.b),
                            over(src.a, under.a)};
                }
                ASSERT_TRUE(near(frame.pixelAt(x, row), want, 1)) << "at " << x << ", " << row;
            }
        }
    }
}

// One quad needing the general form (a tint, blending) puts its whole run in that form; the
// quads of that run that did not need it must come out as they do drawn alone in the lean form,
// under smooth sampling at an odd scale too.
TEST_F(RendererFillTest, LeanShaderAndUnblendedRunsDrawWhatTheGeneralFormDraws) {
    const Rect stretched{{3.5f, 30.25f}, {37.0f, 29.0f}};
    const Rect elsewhere{{50.0f, 2.0f}, {10.0f, 10.0f}};
    struct Case {
        const char* name;
        Color4B partner;  // tint of a second quad of the same run, elsewhere
        int unblended;    // quads drawn without blending, with the partner
    };
    const Case cases[] = {
        {"opaque tint: multiply back in", {90, 180, 20, 255}, 2},
        {"translucent tint: blending back on", {64, 64, 64, 128}, 0},
    };
    for (const TextureFilter filter : {TextureFilter::Smooth, TextureFilter::Aliased}) {
        Texture* texture = Texture::createWithImage(patterned(255), filter);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) +
                         (filter == TextureFilter::Smooth ? ", smooth" : ", aliased"));
            auto draw = [&](bool withPartner) {
                EXPECT_TRUE(renderer_->beginFrame());
                drawBackground();
                renderer_->flush();
                renderer_->resetStats();
                renderer_->drawTexturedQuad(texture, quadOver(stretched),
                                            BlendFunc::premultiplied());
                if (withPartner) {
                    renderer_->drawTexturedQuad(texture, quadOver(elsewhere, c.partner),
                                                BlendFunc::premultiplied());
                }
                renderer_->endFrame();
                return renderer_->readPixels();
            };
            // The stripes before use the untinted form as well: the lean quad changes nothing.
            const Image lean = draw(false);
            EXPECT_EQ(renderer_->stats().quadsUnblended, 1);
            EXPECT_EQ(renderer_->stats().shaderChanges, 0);
            const Image general = draw(true);
            EXPECT_EQ(renderer_->stats().drawCalls, 1);  // one run whatever its form
            EXPECT_EQ(renderer_->stats().shaderChanges, 1);
            EXPECT_EQ(renderer_->stats().quadsUnblended, c.unblended);
            for (int row = 0; row < kSide / 2; ++row) {  // the stretched quad's half
                for (int x = 0; x < kSide; ++x) {
                    ASSERT_TRUE(near(general.pixelAt(x, row), lean.pixelAt(x, row), 0))
                        << "at " << x << ", " << row;
                }
            }
        }
    }
}

// A smooth picture drawn only texel for pixel for a few frames samples nearest from then on
// (switched between frames); it must give what linear sampling gives. A partner quad off the
// pixel grid in the same run brings smooth sampling back inside the frame, counted as a sync
// call, and the picture then waits longer before it samples nearest again.
TEST_F(RendererFillTest, TexelForPixelQuadsSampleNearestAndDrawWhatSmoothSamplingDraws) {
    const Rect aligned{{8.0f, 40.0f}, {16.0f, 16.0f}};
    const Quad plain = quadOver(aligned);
    Quad flipped = plain;  // both ways
    for (QuadVertex& corner : flipped.corners) {
        corner.u = 1.0f - corner.u;
        corner.v = 1.0f - corner.v;
    }
    Quad part = quadOver({{8.0f, 40.0f}, {8.0f, 4.0f}});  // texels 4..12 x 2..6
    for (QuadVertex& corner : part.corners) {
        corner.u = corner.u == 0.0f ? 0.25f : 0.75f;
        corner.v = corner.v == 0.0f ? 0.125f : 0.375f;
    }
    Quad transposed = plain;  // u runs along y: a turned picture
    for (QuadVertex& corner : transposed.corners) {
        std::swap(corner.u, corner.v);
    }
    struct Case {
        const char* name;
        Quad quad;
        bool nearest;
    };
    const Case cases[] = {
        {"one texel a pixel", plain, true},
        {"flipped", flipped, true},
        {"part of the picture", part, true},
        {"half a pixel off", quadOver({{8.5f, 40.0f}, {16.0f, 16.0f}}), false},
        {"twice the size", quadOver({{8.0f, 30.0f}, {32.0f, 32.0f}}), false},
        {"off by a fraction of a texel", quadOver({{8.0f, 40.0f}, {16.0f, 15.0f}}), false},
        {"turned", transposed, false},
    };
    const Quad offGrid = quadOver({{44.25f, 2.5f}, {16.0f, 16.0f}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture* texture = Texture::createWithImage(patterned(255));
        auto draw = [&](bool withPartner) {
            renderer_->betweenFrames();
            EXPECT_TRUE(renderer_->beginFrame());
            drawBackground();
            renderer_->flush();
            renderer_->resetStats();
            renderer_->drawTexturedQuad(texture, c.quad, BlendFunc::premultiplied());
            if (withPartner) {
                renderer_->drawTexturedQuad(texture, offGrid, BlendFunc::premultiplied());
            }
            renderer_->endFrame();
            return renderer_->readPixels();
        };
        for (int frame = 0; frame < Renderer::kExactFramesForNearest; ++frame) {
            draw(false);
            EXPECT_EQ(renderer_->stats().quadsNearest, 0) << "smooth until settled";
        }
        const Image alone = draw(false);
        EXPECT_EQ(renderer_->stats().quadsNearest, c.nearest ? 1 : 0);
        EXPECT_EQ(renderer_->stats().syncCalls, 1) << "the read-back only";
        const Image smooth = draw(true);
        EXPECT_EQ(renderer_->stats().quadsNearest, 0);
        EXPECT_EQ(renderer_->stats().syncCalls, c.nearest ? 2 : 1) << "smooth sampling back";
        for (int row = 0; row < 40; ++row) {  // above the partner
            for (int x = 0; x < kSide; ++x) {
                ASSERT_TRUE(near(alone.pixelAt(x, row), smooth.pixelAt(x, row), 0))
                    << "at " << x << ", " << row;
            }
        }
        // Given up once, it is not switched back after the usual frames.
        for (int frame = 0; frame <= Renderer::kExactFramesForNearest; ++frame) {
            draw(false);
        }
        EXPECT_EQ(renderer_->stats().quadsNearest, 0);
        EXPECT_EQ(texture->filter(), TextureFilter::Smooth) << "its own sampling is kept";
    }
}

// A covering opaque quad drops what was queued before it (and a waiting clear); drawn with a
// flush before the covering quad, nothing can be dropped. Both must give the same pixels, and
// only the covering cases may drop anything (renderer_hiding_test has the partly covering ones).
TEST_F(RendererFillTest, DrawingsUnderACoveringOpaqueQuadAreDroppedWithoutChangingPixels) {
    Texture* opaque = Texture::createWithImage(patterned(255));
    Texture* translucent = Texture::createWithImage(patterned(200));
    const Rect shortOfEdge{{0.0f, 0.0f}, {float{kSide}, float{kSide} - 0.5f}};
    const Rect beyond{{-10.0f, -4.0f}, {float{kSide} + 20.0f, float{kSide} + 9.0f}};
    const Rect clip{{10.0f, 12.0f}, {30.0f, 20.0f}};
    // The covering quad with corners 2 and 3 swapped: its triangles leave half of it open.
    Quad crossed = quadOver(kWhole);
    std::swap(crossed.corners[2], crossed.corners[3]);
    struct Case {
        const char* name;
        std::function<void(Renderer&)> cover;
        bool clipped;
        bool renderTexture;  // into a render texture with alpha instead of the frame
        int hidden;          // quads dropped: the three, the window-wide one cut in four by
                             // the replace quad queued after it
        int clearsHidden;
    };
    const Case cases[] = {
        {"whole target",
         [&](Renderer& r) {
             r.drawTexturedQuad(opaque, quadOver(kWhole), BlendFunc::premultiplied());
         },
         false, false, 6, 1},
        {"beyond the target",
         [&](Renderer& r) {
             r.drawTexturedQuad(opaque, quadOver(beyond), BlendFunc::straightAlpha());
         },
         false, false, 6, 1},
        {"opaque colour",
         [&](Renderer& r) {
             r.drawColorQuad(quadOver(kWhole, {20, 40, 60, 255}), BlendFunc::premultiplied());
         },
         false, false, 6, 1},
        {"replace with a translucent picture",
         [&](Renderer& r) {
             r.drawTexturedQuad(translucent, quadOver(kWhole), BlendFunc::replace());
         },
         false, false, 6, 1},
        {"inside a clip: the clear stays (the replace quad clipped too small to cut)",
         [&](Renderer& r) {
             r.drawTexturedQuad(opaque, quadOver(kWhole), BlendFunc::premultiplied());
         },
         true, false, 3, 0},
        {"render texture with alpha",
         [&](Renderer& r) {
             r.drawTexturedQuad(opaque, quadOver(kWhole), BlendFunc::premultiplied());
         },
         false, true, 6, 1},
        {"translucent picture",
         [&](Renderer& r) {
             r.drawTexturedQuad(translucent, quadOver(kWhole), BlendFunc::premultiplied());
         },
         false, false, 0, 0},
        {"translucent render texture",
         [&](Renderer& r) {
             r.drawTexturedQuad(translucent, quadOver(kWhole), BlendFunc::premultiplied());
         },
         false, true, 0, 0},
        {"translucent tint",
         [&](Renderer& r) {
             r.drawTexturedQuad(opaque, quadOver(kWhole, {128, 128, 128, 128}),
                                BlendFunc::premultiplied());
         },
         false, false, 0, 0},
        {"additive blend",
         [&](Renderer& r) {
             r.drawTexturedQuad(opaque, quadOver(kWhole), {kBlendOne, kBlendOne});
         },
         false, false, 0, 0},
        {"colour mask",
         [&](Renderer& r) {
             r.setColorMask({true, true, false, true});
             r.drawTexturedQuad(opaque, quadOver(kWhole), BlendFunc::premultiplied());
             r.setColorMask(ColorMask::all());
         },
         false, false, 0, 0},
        {"short of an edge: all but the top row's piece, and the clear stays",
         [&](Renderer& r) {
             r.drawTexturedQuad(opaque, quadOver(shortOfEdge), BlendFunc::premultiplied());
         },
         false, false, 5, 0},
        {"crossed corners",
         [&](Renderer& r) { r.drawTexturedQuad(opaque, crossed, BlendFunc::premultiplied()); },
         false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::LayeredFrame frame{
            .under =
                [&](Renderer& r) {
                    if (c.clipped) {
                        EXPECT_TRUE(r.pushClipRect(clip));
                    }
                    r.drawTexturedQuad(translucent, quadOver(kPatch), BlendFunc::premultiplied());
                    r.drawColorQuad(quadOver(kWhole, {0, 90, 0, 90}), BlendFunc::premultiplied());
                    r.drawColorQuad(quadOver({{30, 30}, {20, 30}}, {200, 0, 0, 255}),
                                    BlendFunc::replace());
                },
            .over =
                [&](Renderer& r) {
                    c.cover(r);
                    if (c.clipped) {
                        r.popClipRect();
                    }
                },
            .intoRenderTexture = c.renderTexture,
            .units = {}};
        const auto [reference, sent] = test::drawLayered(*renderer_, frame, true);
        EXPECT_EQ(sent.quadsHidden, 0);
        EXPECT_EQ(sent.clearsHidden, 0);
        const auto [pixels, stats] = test::drawLayered(*renderer_, frame, false);
        EXPECT_EQ(stats.quadsHidden, c.hidden);
        EXPECT_EQ(stats.clearsHidden, c.clearsHidden);
        EXPECT_TRUE(test::samePixels(pixels, reference));
    }
}

// A clear waits for the next drawing; a second clear replaces it and a read-back still sees it.
TEST_F(RendererFillTest, AHeldBackClearIsSentBeforeAnythingReadsTheTarget) {
    ASSERT_TRUE(renderer_->beginFrame());
    renderer_->clear({1.0f, 0.0f, 0.0f, 1.0f});
    renderer_->clear({0.0f, 0.0f, 1.0f, 1.0f});
    const Image cleared = renderer_->readPixels();
    renderer_->clear({0.0f, 1.0f, 0.0f, 1.0f});
    renderer_->endFrame();
    EXPECT_TRUE(near(cleared.pixelAt(5, 5), {0, 0, 255, 255}, 0));
    EXPECT_TRUE(near(renderer_->readPixels().pixelAt(60, 60), {0, 255, 0, 255}, 0));
}

}  // namespace
}  // namespace petal
