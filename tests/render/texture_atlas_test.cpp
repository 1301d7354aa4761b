// Pictures drawn from shared atlas pages: the same pixels as on their own textures, at their
// edges too; new pixels after a purge; large pictures kept apart; one draw call per page run.
#include "petal/texture_atlas.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "petal/file_utils.h"
#include "petal/png_codec.h"
#include "petal/render_texture.h"
#include "petal/sprite.h"
#include "petal/texture_cache.h"
#include "support/scratch_dir.h"

namespace petal {
namespace {

using test::GlTest;
using test::solidImage;

using test::noiseImage;

struct Placement {
    const char* name;
    float scale;
    float degrees;
    bool flipX;
    bool flipY;
    Color3B tint;
    uint8_t opacity;
    Rect rect;  // texture rectangle; empty for the whole picture
};

constexpr int kTargetSide = 64;

// `texture` drawn as a sprite placed by `p` in the middle of a render texture, read back.
Image drawPlaced(Texture* texture, const Placement& p) {
    Sprite* sprite = p.rect.isEmpty() ? Sprite::createWithTexture(texture)
                                      : Sprite::createWithTextureRect(texture, p.rect);
    sprite->setPosition({kTargetSide / 2.0f + 0.3f, kTargetSide / 2.0f - 0.2f});
    sprite->setScale(p.scale);
    sprite->setRotation(p.degrees);
    sprite->setFlipX(p.flipX);
    sprite->setFlipY(p.flipY);
    sprite->setColor(p.tint);
    sprite->setOpacity(p.opacity);
    RenderTexture* target = RenderTexture::create(kTargetSide, kTargetSide);
    target->beginAndClear(0.2f, 0.3f, 0.4f, 1.0f);
    sprite->visit(*Renderer::current(), Affine::identity());
    target->end();
    return target->readImage();
}

// Largest channel difference of two equal-sized pictures.
int largestDifference(const Image& a, const Image& b) {
    if (a.width() != b.width() || a.height() != b.height()) {
        return 256;
    }
    int largest = 0;
    for (size_t i = 0; i < a.pixels().size(); ++i) {
        largest = std::max(largest, std::abs(int{a.pixels()[i]} - int{b.pixels()[i]}));
    }
    return largest;
}

const Placement kPlacements[] = {
    {"as it is", 1.0f, 0.0f, false, false, {255, 255, 255}, 255, {}},
    {"enlarged, the border texels spread", 3.5f, 0.0f, false, false, {255, 255, 255}, 255, {}},
    {"turned and enlarged", 2.3f, 33.0f, false, false, {255, 255, 255}, 255, {}},
    {"made smaller", 0.6f, 0.0f, false, false, {255, 255, 255}, 255, {}},
    {"flipped both ways", 2.0f, 10.0f, true, true, {255, 255, 255}, 255, {}},
    {"tinted and faded", 2.0f, -20.0f, false, true, {200, 90, 30}, 150, {}},
    {"part of the picture up to its edge",
     3.0f,
     0.0f,
     true,
     false,
     {255, 255, 255},
     255,
     {{3.0f, 0.0f}, {8.0f, 5.0f}}},
};

// Neighbours of strong colours on every side in a small page, so bleeding would show.
TEST_F(GlTest, AtlasedSpritesDrawThePixelsOfTheirPictureAlone) {
    for (const TextureFilter filter : {TextureFilter::Smooth, TextureFilter::Aliased}) {
        const bool smooth = filter == TextureFilter::Smooth;
        SCOPED_TRACE(smooth ? "linear" : "nearest");
        TextureAtlas atlas(64);
        std::vector<RefPtr<Texture>> neighbours;
        auto addNeighbour = [&](int w, int h, Color4B color) {
            neighbours.emplace_back(atlas.add(solidImage(w, h, color), filter));
        };
        addNeighbour(14, 5, {255, 0, 255, 255});
        addNeighbour(5, 20, {0, 255, 0, 255});
        const Image picture = noiseImage(11, 9, smooth ? 1u : 2u);
        const RefPtr<Texture> atlased(atlas.add(picture, filter));
        addNeighbour(20, 6, {255, 255, 0, 255});
        addNeighbour(6, 30, {0, 0, 255, 128});
        addNeighbour(30, 30, {255, 255, 255, 255});
        ASSERT_NE(atlased.get(), nullptr);
        ASSERT_TRUE(atlased->isInAtlas());
        EXPECT_EQ(atlased->pixelsWide(), 11);
        EXPECT_EQ(atlased->pixelsHigh(), 9);
        EXPECT_EQ(atlased->filter(), filter);
        for (const RefPtr<Texture>& neighbour : neighbours) {
            ASSERT_NE(neighbour.get(), nullptr);
            EXPECT_EQ(neighbour->bindableName(), atlased->bindableName()) << "one page";
        }
        const RefPtr<Texture> alone(Texture::createWithImage(picture, filter));
        ASSERT_FALSE(alone->isInAtlas());
        for (const Placement& p : kPlacements) {
            SCOPED_TRACE(p.name);
            const Image want = drawPlaced(alone.get(), p);
            const Image got = drawPlaced(atlased.get(), p);
            // Linear weights come from the coordinates' last bits, which moving them into the
            // page can change by one step: at most 1/255 then.
            EXPECT_LE(largestDifference(got, want), smooth ? 1 : 0);
        }
    }
}

// A new sampling must not come from the page set up for the old one.
// An opaque picture on a page is drawn without blending and, drawn texel for pixel, sampled
// nearest, like the same picture alone; a translucent neighbour stays blended.
TEST_F(GlTest, AtlasedPicturesKeepTheFillSavingsOfTheirPicture) {
    TextureAtlas atlas(64);
    Image opaquePicture = noiseImage(12, 10, 3u);
    for (int y = 0; y < opaquePicture.height(); ++y) {
        for (int x = 0; x < opaquePicture.width(); ++x) {
            Color4B texel = opaquePicture.pixelAt(x, y);
            texel.a = 255;
            opaquePicture.setPixel(x, y, texel);
        }
    }
    const RefPtr<Texture> translucent(atlas.add(noiseImage(7, 7, 4u)));
    const RefPtr<Texture> opaque(atlas.add(opaquePicture));
    ASSERT_NE(opaque.get(), nullptr);
    ASSERT_NE(translucent.get(), nullptr);
    ASSERT_TRUE(opaque->isInAtlas());
    EXPECT_TRUE(opaque->isOpaque());
    EXPECT_FALSE(translucent->isOpaque());

    const RefPtr<Texture> alone(Texture::createWithImage(opaquePicture));
    // Drawn a few times with the sampling settled in between, so that it samples nearest.
    const auto drawOnWholePixels = [](Texture* texture, RenderStats& stats) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition({kTargetSide / 2.0f, kTargetSide / 2.0f});
        RenderTexture* target = RenderTexture::create(kTargetSide, kTargetSide);
        for (int time = 0; time <= Renderer::kExactFramesForNearest; ++time) {
            Renderer::current()->betweenFrames();
            target->beginAndClear(0.2f, 0.3f, 0.4f, 1.0f);
            Renderer::current()->resetStats();
            sprite->visit(*Renderer::current(), Affine::identity());
            Renderer::current()->flush();
            stats = Renderer::current()->stats();
            target->end();
        }
        return target->readImage();
    };
    RenderStats fromPage;
    RenderStats fromOwn;
    const Image got = drawOnWholePixels(opaque.get(), fromPage);
    const Image want = drawOnWholePixels(alone.get(), fromOwn);
    EXPECT_EQ(largestDifference(got, want), 0);
    EXPECT_EQ(fromOwn.quadsUnblended, 1);
    EXPECT_EQ(fromOwn.quadsNearest, 1);
    EXPECT_EQ(fromPage.quadsUnblended, 1);
    EXPECT_EQ(fromPage.quadsNearest, 1);
}

TEST_F(GlTest, ChangingTheSamplingMovesAPictureOffItsPage) {
    TextureAtlas atlas(64);
    const Image picture = noiseImage(7, 12, 3u);
    const RefPtr<Texture> atlased(atlas.add(picture));
    const RefPtr<Texture> neighbour(atlas.add(solidImage(9, 9, {255, 0, 0, 255})));
    ASSERT_TRUE(atlased->isInAtlas());
    atlased->setFilter(TextureFilter::Aliased);
    const Placement enlarged{"enlarged", 3.0f, 15.0f, false, false, {255, 255, 255}, 255, {}};
    const Image got = drawPlaced(atlased.get(), enlarged);
    EXPECT_FALSE(atlased->isInAtlas());
    EXPECT_NE(atlased->bindableName(), neighbour->bindableName());
    const RefPtr<Texture> alone(Texture::createWithImage(picture, TextureFilter::Aliased));
    EXPECT_EQ(largestDifference(got, drawPlaced(alone.get(), enlarged)), 0);
    EXPECT_EQ(atlas.stats().pictures, 1);
}

// Pictures of many sizes over several small pages: none overwrites another, and what a page
// holds is counted.
TEST_F(GlTest, PackedPicturesKeepTheirPixelsAcrossPages) {
    TextureAtlas atlas(64);
    std::mt19937 random(9);
    std::uniform_int_distribution<int> side(1, 24);
    std::vector<Image> pictures;
    std::vector<RefPtr<Texture>> textures;
    int64_t texels = 0;
    for (unsigned i = 0; i < 40; ++i) {
        pictures.push_back(noiseImage(side(random), side(random), 100 + i));
        textures.emplace_back(atlas.add(pictures.back(), TextureFilter::Aliased));
        ASSERT_NE(textures.back().get(), nullptr);
        texels += int64_t{pictures.back().width()} * pictures.back().height();
    }
    const AtlasStats stats = atlas.stats();
    EXPECT_GT(stats.pages, 1);
    EXPECT_EQ(stats.pictures, 40);
    EXPECT_EQ(stats.usedTexels, texels);
    EXPECT_EQ(stats.pageTexels, int64_t{stats.pages} * 64 * 64);
    const Placement plain{"as it is", 1.0f, 0.0f, false, false, {255, 255, 255}, 255, {}};
    for (size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(i);
        const RefPtr<Texture> alone(Texture::createWithImage(pictures[i], TextureFilter::Aliased));
        EXPECT_EQ(
            largestDifference(drawPlaced(textures[i].get(), plain), drawPlaced(alone.get(), plain)),
            0);
    }
    // Once every picture is gone the pages are free again: one is kept for the next ones.
    textures.clear();
    AutoreleasePool::shared().drain();
    ASSERT_NE(atlas.add(solidImage(60, 60, {1, 2, 3, 255}), TextureFilter::Aliased), nullptr);
    EXPECT_EQ(atlas.stats().pages, 1);
    EXPECT_EQ(atlas.stats().pictures, 1);
}

// Screens load their pictures while the last screen's are still shown: the room of those let go
// of is taken again, and the pictures still shown keep their pixels.
TEST_F(GlTest, RoomOfPicturesLetGoOfIsUsedAgain) {
    TextureAtlas atlas(128);
    std::vector<RefPtr<Texture>> kept;
    std::vector<Image> keptPictures;
    const Placement plain{"as it is", 1.0f, 0.0f, false, false, {255, 255, 255}, 255, {}};
    unsigned seed = 500;
    for (int screen = 0; screen < 12; ++screen) {
        SCOPED_TRACE(screen);
        std::vector<RefPtr<Texture>> shown;
        for (int i = 0; i < 6; ++i) {
            const Image picture = noiseImage(20 + i, 26 - i, ++seed);
            shown.emplace_back(atlas.add(picture, TextureFilter::Aliased));
            ASSERT_NE(shown.back().get(), nullptr);
            if (i == 0) {
                kept.push_back(shown.back());  // one picture of each screen stays on
                keptPictures.push_back(picture);
            }
        }
        AutoreleasePool::shared().drain();
        EXPECT_EQ(atlas.stats().pages, 1) << "the last screen's room is enough";
    }
    for (size_t i = 0; i < kept.size(); ++i) {
        const RefPtr<Texture> alone(
            Texture::createWithImage(keptPictures[i], TextureFilter::Aliased));
        EXPECT_EQ(
            largestDifference(drawPlaced(kept[i].get(), plain), drawPlaced(alone.get(), plain)), 0)
            << "kept picture " << i;
    }
}

TEST_F(GlTest, LargePicturesAndRenderTexturesStayOnTheirOwn) {
    TextureAtlas atlas;
    const int largest = TextureAtlas::kLargestSide;
    EXPECT_NE(atlas.add(solidImage(largest, largest, {1, 2, 3, 255})), nullptr);
    EXPECT_EQ(atlas.add(solidImage(largest + 1, 4, {1, 2, 3, 255})), nullptr);
    EXPECT_EQ(atlas.add(solidImage(4, largest + 1, {1, 2, 3, 255})), nullptr);
    EXPECT_EQ(atlas.add(Image()), nullptr);
    EXPECT_FALSE(RenderTexture::create(8, 8)->texture()->isInAtlas());
}

class TextureCacheAtlasTest : public GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        ASSERT_TRUE(FileUtils::shared().setAssetRoot(assets_.path()));
    }
    void TearDown() override {
        TextureCache::discardShared();
        GlTest::TearDown();
    }
    void write(const char* name, Color4B color, int side = 8) {
        ASSERT_TRUE(savePngFile(solidImage(side, side, color), assets_.file(name)));
    }
    test::ScratchDir assets_;
};

Color4B centreOf(Texture* texture) {
    const Placement plain{"as it is", 1.0f, 0.0f, false, false, {255, 255, 255}, 255, {}};
    return drawPlaced(texture, plain).pixelAt(kTargetSide / 2, kTargetSide / 2);
}

// A coming screen's pictures find a page made ahead, which no drawing of the screen still shown
// samples: the page is made with the prefetch, once, and their load fills it.
TEST_F(TextureCacheAtlasTest, PrefetchKeepsAnEmptyPageForTheComingPictures) {
    write("first.png", {255, 0, 0, 255});
    write("second.png", {0, 255, 0, 255});
    write("large.png", {0, 0, 255, 255}, TextureAtlas::kLargestSide + 1);
    TextureCache cache;
    cache.prefetch("large.png");
    EXPECT_EQ(cache.atlasStats().pages, 0) << "a picture of its own needs no page";
    cache.prefetch("first.png");
    cache.prefetch("second.png");
    EXPECT_EQ(cache.atlasStats().pages, 1);
    EXPECT_EQ(cache.atlasStats().pictures, 0);
    EXPECT_EQ(centreOf(cache.load("first.png")), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(centreOf(cache.load("second.png")), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(cache.atlasStats().pages, 1);
    EXPECT_EQ(cache.atlasStats().pictures, 2);
}

// A picture rewritten on disk shows its new pixels once the cache let go of it, whether a sprite
// still shows the old one (its room stays taken) or nothing does (the page is filled anew).
TEST_F(TextureCacheAtlasTest, APurgedAndRewrittenPictureShowsItsNewPixels) {
    const Color4B red{255, 0, 0, 255};
    const Color4B blue{0, 0, 255, 255};
    const Color4B green{0, 255, 0, 255};
    TextureCache& cache = TextureCache::shared();
    write("nail.png", red);
    write("other.png", {9, 9, 9, 255});
    const RefPtr<Texture> old(cache.load("nail.png"));
    cache.load("other.png");
    ASSERT_TRUE(old->isInAtlas());
    EXPECT_EQ(centreOf(old.get()), red);

    write("nail.png", blue);
    cache.remove("nail.png");
    Texture* renewed = cache.load("nail.png");
    ASSERT_NE(renewed, old.get());
    EXPECT_TRUE(renewed->isInAtlas());
    EXPECT_EQ(centreOf(renewed), blue);
    EXPECT_EQ(centreOf(old.get()), red) << "the sprite that kept the old picture";

    write("nail.png", green);
    cache.removeAll();
    AutoreleasePool::shared().drain();
    Texture* again = cache.load("nail.png");
    EXPECT_EQ(centreOf(again), green);
    EXPECT_EQ(centreOf(old.get()), red);
}

// The quads of every picture on one page go in one call; a large picture breaks the run.
TEST_F(TextureCacheAtlasTest, DrawCallsAreThePageRuns) {
    TextureCache& cache = TextureCache::shared();
    constexpr int kPictures = 30;
    for (int i = 0; i < kPictures; ++i) {
        write(("small" + std::to_string(i) + ".png").c_str(),
              {static_cast<uint8_t>(i * 8), 100, 200, 255}, 16 + i);
    }
    write("large.png", {1, 2, 3, 255}, TextureAtlas::kLargestSide + 1);
    RefPtr<Node> root(Node::create());
    auto addSprite = [&](const std::string& name, float x) {
        Sprite* sprite = Sprite::createWithTexture(cache.load(name));
        sprite->setPosition({x, 500.0f});
        root->addChild(sprite);
    };
    for (int round = 0; round < 10; ++round) {
        for (int i = 0; i < kPictures; ++i) {
            addSprite("small" + std::to_string(i) + ".png", static_cast<float>(20 * i));
        }
    }
    ASSERT_TRUE(cache.load("small0.png")->isInAtlas());
    EXPECT_FALSE(cache.load("large.png")->isInAtlas());
    const AtlasStats stats = cache.atlasStats();
    EXPECT_EQ(stats.pages, 1);
    EXPECT_EQ(stats.pictures, kPictures);

    auto drawCalls = [&] {
        renderer_->beginFrame();
        root->visit(*renderer_, Affine::identity());
        renderer_->endFrame();
        return renderer_->stats().drawCalls;
    };
    // Decoded first: a picture that finishes while its page is in a frame's batch is drawn from
    // a texture of its own until the frames' interval (texture.h), which adds draw calls.
    cache.finishLoads();
    EXPECT_EQ(drawCalls(), 1) << "300 sprites of 30 pictures";
    addSprite("large.png", 300.0f);
    addSprite("small3.png", 100.0f);
    EXPECT_EQ(drawCalls(), 3);
}

}  // namespace
}  // namespace petal
