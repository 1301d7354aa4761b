#include "petal/texture_cache.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "gl_fixture.h"
#include "petal/file_utils.h"
#include "petal/menu_item.h"
#include "petal/png_codec.h"
#include "petal/render_texture.h"
#include "petal/sprite.h"
#include "petal/texture_atlas.h"
#include "support/log_capture.h"
#include "support/scratch_dir.h"

namespace petal {
namespace {

using test::solidImage;

class TextureCacheTest : public test::GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        ASSERT_TRUE(FileUtils::shared().setAssetRoot(assets_.path()));
        ASSERT_TRUE(FileUtils::shared().setWritableDirectory(writable_.path()));
        ASSERT_TRUE(savePngFile(solidImage(3, 2, {1, 2, 3, 255}), assets_.file("button.png")));
    }
    void TearDown() override {
        TextureCache::discardShared();
        GlTest::TearDown();
    }
    test::ScratchDir assets_;
    test::ScratchDir writable_;
};

TEST_F(TextureCacheTest, LoadsEachFileOnceByNameOrByPath) {
    TextureCache& cache = TextureCache::shared();
    Texture* byName = cache.load("button.png");
    ASSERT_FALSE(byName->isEmpty());
    EXPECT_EQ(byName->pixelsWide(), 3);
    EXPECT_EQ(byName->contentSize(), (Size{3.0f, 2.0f}));
    EXPECT_EQ(cache.load(assets_.file("button.png")), byName);
    EXPECT_EQ(cache.find("button.png"), byName);
    EXPECT_EQ(cache.count(), 1u);

    cache.remove("button.png");
    EXPECT_EQ(cache.find("button.png"), nullptr);
    EXPECT_EQ(cache.count(), 0u);
}

// A lost picture must not leave its button without size: it would never take a tap again.
TEST_F(TextureCacheTest, MissingOrDamagedFilesGiveACheckerboardLoggedOnceAndNotKept) {
    std::ofstream(assets_.file("broken.png")) << "\x89PNG\r\n\x1a\nnot really";
    test::LogCapture log;
    TextureCache& cache = TextureCache::shared();
    Texture* standIn = cache.standIn();
    ASSERT_FALSE(standIn->isEmpty());
    EXPECT_EQ(standIn->contentSize(), (Size{64.0f, 64.0f}));
    for (const char* name : {"absent.png", "broken.png", "../escape.png"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(cache.load(name), standIn);
        EXPECT_EQ(cache.load(name), standIn);
    }
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(log.count("petal.texturecache"), 3u) << "each name once";
    EXPECT_TRUE(log.has(LogLevel::Warning, "petal.texturecache",
                        {"absent.png: no such image file", "64x64 checkerboard"}));
    EXPECT_TRUE(
        log.has(LogLevel::Warning, "petal.texturecache", {"broken.png: not usable as a texture"}));
    EXPECT_TRUE(log.has("petal.png", "broken.png: "));

    // A sprite and a button of a missing file have the checkerboard's size, so a tap finds them.
    Sprite* sprite = Sprite::createWithFile("absent.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->contentSize(), (Size{64.0f, 64.0f}));
    int taps = 0;
    MenuItemImage* item =
        MenuItemImage::create("absent.png", "absent.png", [&taps](Ref*) { ++taps; });
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->contentSize(), (Size{64.0f, 64.0f}));
    item->activate();
    EXPECT_EQ(taps, 1);

    // Once the file exists, the next load reads it.
    ASSERT_TRUE(savePngFile(solidImage(1, 1, {0, 0, 0, 255}), assets_.file("absent.png")));
    EXPECT_NE(cache.load("absent.png"), standIn);
    EXPECT_EQ(cache.load("absent.png")->pixelsWide(), 1);
}

// Pictures are decoded on workers: the texture has its size at once and, drawn, the pixels the
// file holds. One whose header is sound but whose pixels are not shows the checkerboard at that
// size, logged, and is not kept.
TEST_F(TextureCacheTest, PicturesDecodeOnWorkersAndADamagedOneShowsTheCheckerboardAtItsSize) {
    const Image picture = test::noiseImage(40, 30, 7u);
    ASSERT_TRUE(savePngFile(picture, assets_.file("noise.png")));
    std::vector<uint8_t> damaged;
    {
        const std::vector<uint8_t> whole = FileUtils::shared().readBytes(assets_.file("noise.png"));
        damaged.assign(whole.begin(),
                       whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
    }
    ASSERT_TRUE(FileUtils::shared().writeBytes(writable_.file("half.png"), damaged));
    TextureCache& cache = TextureCache::shared();
    test::LogCapture log;
    Texture* loaded = cache.load("noise.png");
    EXPECT_EQ(loaded->contentSize(), (Size{40.0f, 30.0f})) << "from the header, at once";
    Texture* half = cache.load(writable_.file("half.png"));
    EXPECT_EQ(half->contentSize(), (Size{40.0f, 30.0f}));
    cache.finishLoads();
    EXPECT_FALSE(loaded->isLoading());
    EXPECT_TRUE(test::samePixels(test::drawnTexelForPixel(loaded),
                                 test::drawnTexelForPixel(Texture::createWithImage(picture))));
    EXPECT_TRUE(log.has(LogLevel::Warning, "petal.texturecache", {"half.png", "checkerboard"}));
    const Image checkers = test::drawnTexelForPixel(half);
    EXPECT_EQ(checkers.pixelAt(5, 5), (Color4B{255, 0, 255, 255}));
    EXPECT_EQ(checkers.pixelAt(20, 5), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(cache.find(writable_.file("half.png")), nullptr) << "not kept";
    EXPECT_EQ(cache.find("noise.png"), loaded);
}

// Pictures decoded lately are remembered by file and content: let go of by one screen and asked
// for by the next, they are not decoded again; a file rewritten since, or one no screen asked
// for over two screens, is. A photograph just saved is taken as its file decodes, undecoded.
TEST_F(TextureCacheTest, TheNextScreenTakesWhatTheLastOneHadAndAPhotographUndecoded) {
    TextureCache& cache = TextureCache::shared();
    const auto write = [&](const char* name, uint32_t seed) {
        ASSERT_TRUE(savePngFile(test::noiseImage(33, 17, seed), assets_.file(name)));
    };
    write("kept.png", 1u);
    write("rewritten.png", 2u);
    write("forgotten.png", 3u);
    for (const char* name : {"kept.png", "rewritten.png", "forgotten.png"}) {
        cache.load(name);
    }
    cache.finishLoads();
    const int64_t decoded = TextureCache::filesDecoded();
    cache.removeAll();
    cache.removeAll();  // twice in a row, as a screen and the next one's set-up do
    write("rewritten.png", 4u);
    cache.load("kept.png");
    cache.load("rewritten.png");
    EXPECT_EQ(TextureCache::filesDecoded(), decoded + 1) << "only the rewritten file";
    EXPECT_TRUE(test::samePixels(
        test::drawnTexelForPixel(cache.load("rewritten.png")),
        test::drawnTexelForPixel(Texture::createWithImage(test::noiseImage(33, 17, 4u)))));
    cache.removeAll();
    cache.load("kept.png");
    cache.removeAll();
    cache.load("forgotten.png");
    EXPECT_EQ(TextureCache::filesDecoded(), decoded + 2) << "asked for two screens ago";
    cache.load("kept.png");
    EXPECT_EQ(TextureCache::filesDecoded(), decoded + 2);

    // A screen that goes back to the one before it keeps that one's pictures through its
    // removeAll: the screen after it (going back) finds them; unasked, they age from there.
    cache.removeAll();
    cache.keepLastScreensPictures();  // the screen before asked for kept and forgotten
    cache.load("rewritten.png");
    cache.removeAll();
    cache.load("kept.png");
    EXPECT_EQ(TextureCache::filesDecoded(), decoded + 3) << "rewritten.png alone";
    cache.removeAll();
    cache.load("forgotten.png");
    EXPECT_EQ(TextureCache::filesDecoded(), decoded + 4) << "not asked for by the screen after";

    // A photograph: RGB flattens onto black, RGBA keeps its alpha; either way drawn as the
    // file decodes, and without decoding it.
    for (const PngFormat format : {PngFormat::Rgb, PngFormat::Rgba}) {
        SCOPED_TRACE(format == PngFormat::Rgb ? "RGB" : "RGBA");
        RenderTexture* photograph = RenderTexture::create(24, 20);
        photograph->beginAndClear(0.2f, 0.5f, 0.9f, 0.6f);
        photograph->end();
        ASSERT_TRUE(photograph->savePng("photograph.png", format));
        const int64_t before = TextureCache::filesDecoded();
        Texture* taken = cache.load(writable_.file("photograph.png"));
        EXPECT_EQ(TextureCache::filesDecoded(), before);
        const Image file = loadPngFile(writable_.file("photograph.png"));
        EXPECT_TRUE(test::samePixels(test::drawnTexelForPixel(taken),
                                     test::drawnTexelForPixel(Texture::createWithImage(file))));
    }
}

// A photograph written in the background is drawn from its pixels while its file is written,
// without waiting for the file and without decoding it; once written, the file decodes to those
// pixels and a later load takes them undecoded. One whose write fails is let go of when the
// failure is collected: its file is gone (the older one too), and a load then finds nothing.
TEST_F(TextureCacheTest, APhotographBeingWrittenIsDrawnFromItsPixelsWithoutWaiting) {
    TextureCache& cache = TextureCache::shared();
    FileUtils& files = FileUtils::shared();
    const std::string path = writable_.file("photograph.png");
    const auto photograph = [] {
        RenderTexture* target = RenderTexture::create(24, 20);
        target->beginAndClear(0.2f, 0.5f, 0.9f, 0.6f);
        target->end();
        return target;
    };
    for (const PngFormat format : {PngFormat::Rgb, PngFormat::Rgba}) {
        SCOPED_TRACE(format == PngFormat::Rgb ? "RGB" : "RGBA");
        ASSERT_TRUE(savePngFile(test::noiseImage(24, 20, 9u), path));  // an older one
        cache.load(path);
        cache.finishLoads();
        ASSERT_TRUE(photograph()->savePngLater("photograph.png", format));
        const int64_t before = TextureCache::filesDecoded();
        EXPECT_TRUE(cache.holdsUnwrittenPicture(path));
        const Image shown = test::drawnTexelForPixel(cache.load(path));
        EXPECT_EQ(files.pendingWriteFor(path), path) << "the load waited for the file";
        files.finishWrites();
        EXPECT_FALSE(cache.holdsUnwrittenPicture(path));
        EXPECT_TRUE(test::samePixels(
            shown, test::drawnTexelForPixel(Texture::createWithImage(loadPngFile(path)))));
        cache.removeAll();
        EXPECT_TRUE(test::samePixels(test::drawnTexelForPixel(cache.load(path)), shown));
        EXPECT_EQ(TextureCache::filesDecoded(), before);
        cache.removeAll();
    }

    std::filesystem::create_directories(path + ".tmp-" + std::to_string(::getpid()) + "/blocked");
    test::LogCapture log;
    LaterWriteOutcome outcome{.written = true};
    ASSERT_TRUE(
        photograph()->savePngLater("photograph.png", PngFormat::Rgba,
                                   [&](const LaterWriteOutcome& ended) { outcome = ended; }));
    const Image shown = test::drawnTexelForPixel(cache.load(path));
    EXPECT_EQ(shown.pixelAt(0, 0).a, 153) << "the new picture, from memory";
    EXPECT_EQ(log.count("petal.files"), 0u) << "the failure is told when collected";
    EXPECT_EQ(log.count("petal.rendertexture"), 0u);
    files.finishWrites();
    EXPECT_FALSE(outcome.written);
    EXPECT_TRUE(outcome.earlierRemoved);
    EXPECT_TRUE(
        log.has(LogLevel::Warning, "petal.rendertexture", {"photograph.png", "not written"}));
    EXPECT_FALSE(std::filesystem::exists(path));
    cache.remove(path);
    EXPECT_TRUE(cache.isStandIn(cache.load(path)));
}

// A picture decoded ahead is not decoded again by the load of the next screen; asking ahead for
// what is loaded, decoded already, missing or no picture decodes nothing and says nothing.
TEST_F(TextureCacheTest, APictureDecodedAheadIsTakenByTheNextScreensLoad) {
    TextureCache& cache = TextureCache::shared();
    ASSERT_TRUE(savePngFile(test::noiseImage(40, 30, 7u), assets_.file("ahead.png")));
    std::ofstream(assets_.file("text.png")) << "not a picture";
    cache.load("button.png");
    test::LogCapture log;
    const int64_t decoded = TextureCache::filesDecoded();
    cache.prefetch("ahead.png");
    EXPECT_EQ(TextureCache::filesDecoded(), decoded + 1);
    for (const char* name : {"ahead.png", "button.png", "missing.png", "text.png"}) {
        SCOPED_TRACE(name);
        cache.prefetch(name);
        EXPECT_EQ(TextureCache::filesDecoded(), decoded + 1);
    }
    EXPECT_TRUE(log.lines().empty()) << log.dump();
    cache.removeAll();  // the next screen
    Texture* ahead = cache.load("ahead.png");
    EXPECT_EQ(TextureCache::filesDecoded(), decoded + 1);
    EXPECT_TRUE(test::samePixels(
        test::drawnTexelForPixel(ahead),
        test::drawnTexelForPixel(Texture::createWithImage(test::noiseImage(40, 30, 7u)))));
}

// A picture whose pixels arrive while the batch draws from its page is drawn from a texture of
// its own that frame, so that the upload waits for nothing; between frames it moves onto the
// page. Either way it shows as the file decodes.
TEST_F(TextureCacheTest, APictureFinishedWhileItsPageIsDrawnWaitsForNothing) {
    ASSERT_TRUE(savePngFile(test::noiseImage(20, 20, 5u), assets_.file("first.png")));
    const Image second = test::noiseImage(30, 10, 6u);
    ASSERT_TRUE(savePngFile(second, assets_.file("second.png")));
    const Image want = test::drawnTexelForPixel(Texture::createWithImage(second));
    TextureCache& cache = TextureCache::shared();
    Texture* first = cache.load("first.png");
    cache.finishLoads();
    Texture* late = cache.load("second.png");
    ASSERT_TRUE(first->isInAtlas());

    ASSERT_TRUE(renderer_->beginFrame());
    renderer_->drawTexturedQuad(first, test::quadOver({{0, 0}, {20, 20}}),
                                BlendFunc::premultiplied());
    renderer_->drawTexturedQuad(late, test::quadOver({{40, 0}, {30, 10}}),
                                BlendFunc::premultiplied());
    renderer_->endFrame();
    EXPECT_EQ(renderer_->stats().syncCalls, 0);
    EXPECT_FALSE(late->isInAtlas()) << "its own texture for now";
    EXPECT_TRUE(test::samePixels(test::drawnTexelForPixel(late), want));
    renderer_->betweenFrames();
    EXPECT_TRUE(late->isInAtlas());
    EXPECT_TRUE(test::samePixels(test::drawnTexelForPixel(late), want));
}

// Every way a decoded picture reaches GL shows the pixels its file decodes to and leaves the
// decoded picture as it was for the next upload: on a page, moved off it by another sampling, on
// a texture of its own (too large for a page), and taken again undecoded by the next screen.
// The straight-alpha picture a texture is made from directly stays straight.
TEST_F(TextureCacheTest, EveryUploadOfADecodedPictureShowsItsPixels) {
    TextureCache& cache = TextureCache::shared();
    for (const int width : {40, TextureAtlas::kLargestSide + 8}) {
        SCOPED_TRACE(width);
        Image picture = test::noiseImage(width, 12, 3u);
        ASSERT_TRUE(savePngFile(picture, assets_.file("noise.png")));
        const Image want = test::drawnTexelForPixel(Texture::createWithImage(picture));
        EXPECT_EQ(picture, test::noiseImage(width, 12, 3u)) << "not premultiplied in place";
        const int64_t decoded = TextureCache::filesDecoded();
        for (int screen = 0; screen < 2; ++screen) {
            SCOPED_TRACE(screen);
            Texture* loaded = cache.load("noise.png");
            cache.finishLoads();
            EXPECT_EQ(loaded->isInAtlas(), width <= TextureAtlas::kLargestSide);
            EXPECT_TRUE(test::samePixels(test::drawnTexelForPixel(loaded), want));
            loaded->setFilter(TextureFilter::Aliased);
            EXPECT_TRUE(test::samePixels(test::drawnTexelForPixel(loaded), want));
            EXPECT_FALSE(loaded->isInAtlas());
            cache.removeAll();
        }
        EXPECT_EQ(TextureCache::filesDecoded(), decoded + 1) << "the second screen's undecoded";
    }
}

TEST_F(TextureCacheTest, PurgeFreesTexturesNoSpriteHolds) {
    AutoreleasePool::shared().drain();
    const int64_t countBefore = Texture::liveCount();
    const int64_t bytesBefore = Texture::liveBytes();
    ASSERT_TRUE(savePngFile(solidImage(8, 4, {1, 2, 3, 255}), assets_.file("other.png")));
    const RefPtr<Sprite> kept(Sprite::createWithFile("button.png"));
    Sprite::createWithFile("other.png");  // autoreleased, gone at the drain
    AutoreleasePool::shared().drain();
    EXPECT_EQ(Texture::liveCount(), countBefore + 2);
    EXPECT_EQ(Texture::liveBytes(), bytesBefore + 3 * 2 * 4 + 8 * 4 * 4);
    TextureCache::shared().removeAll();
    EXPECT_EQ(Texture::liveCount(), countBefore + 1);  // the kept sprite's
    EXPECT_EQ(Texture::liveBytes(), bytesBefore + 3 * 2 * 4);
}

TEST_F(TextureCacheTest, DiscardingTheSharedCacheMakesAFreshOne) {
    const RefPtr<Texture> kept(TextureCache::shared().load("button.png"));
    TextureCache::discardShared();
    EXPECT_EQ(TextureCache::shared().count(), 0u);
    EXPECT_NE(TextureCache::shared().load("button.png"), kept.get());
    EXPECT_EQ(kept->pixelsWide(), 3);  // alive through our reference
}

}  // namespace
}  // namespace petal
