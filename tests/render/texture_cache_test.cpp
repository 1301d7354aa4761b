#include "petal/texture_cache.h"

#include <gtest/gtest.h>

#include <fstream>

#include "gl_fixture.h"
#include "petal/file_utils.h"
#include "petal/menu_item.h"
#include "petal/png_codec.h"
#include "petal/sprite.h"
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
