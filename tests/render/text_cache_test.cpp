/*
 * Checks the shared cache of rasterized label text by counting what gets past it. A recording
 * rasterizer is installed as the shared one, so a request that reaches its list was a miss, and
 * one that leaves the list unchanged was answered from the cache. The tests ask the cache directly
 * or through labels, then compare that list with the cache's own counts of hits, misses, entries
 * and bytes. Rasterizer and cache are both shared by the whole program, so the fixture sets them
 * up before each test and puts them back afterwards.
 */
#include "petal/text_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "petal/autorelease_pool.h"
#include "petal/label_ttf.h"
#include "petal/text_rasterizer.h"
#include "petal/texture.h"

namespace petal {
namespace {

// Draws a w x h block for a text of w letters at height h = the font size, and remembers every
// description it was asked for.
class CountingRasterizer final : public TextRasterizer {
  public:
    // "aaaa" at size 10 gives a 4 x 10 picture, 160 bytes at four per pixel. An empty text keeps a
    // box as high as the font but gets no pixels. The box ignores the description's dimensions.
    TextRaster rasterize(const LabelTTFDesc& desc) override {
        asked.push_back(desc);
        TextRaster raster;
        const int wide = static_cast<int>(desc.text.size());
        const int high = static_cast<int>(desc.fontSize);
        raster.box = {static_cast<float>(wide), static_cast<float>(high)};
        if (wide > 0) {
            raster.image = Image::blank(wide, high);
            raster.image.fill({255, 255, 255, 200});
        }
        return raster;
    }
    // In order of asking, repeats included; a test may clear it to count from that point on.
    std::vector<LabelTTFDesc> asked;
};

// Each test draws with its own counting rasterizer and an empty cache, and puts back what the
// program had.
class TextCacheTest : public ::testing::Test {
  protected:
    // The counts are reset last, so that they start from zero whatever the steps before did.
    void SetUp() override {
        previous_ = TextRasterizer::setShared(&rasterizer_);
        cache().setCapacityBytes(TextCache::kDefaultCapacityBytes);
        cache().resetCounts();
    }
    // The pool is drained first, so that autoreleased labels go while this test's rasterizer is
    // still installed. The previous one must be back before the fixture and its rasterizer are
    // destroyed, or the shared pointer would dangle.
    void TearDown() override {
        AutoreleasePool::shared().drain();
        cache().setCapacityBytes(TextCache::kDefaultCapacityBytes);
        TextRasterizer::setShared(previous_);
    }
    static TextCache& cache() { return TextCache::shared(); }
    static LabelTTFDesc desc(std::string text, float size = 10.0f) {
        LabelTTFDesc made;
        made.text = std::move(text);
        made.fontSize = size;
        return made;
    }

    CountingRasterizer rasterizer_;
    TextRasterizer* previous_ = nullptr;
};

TEST_F(TextCacheTest, TheSamePictureIsDrawnOnceAndEveryFieldTellsPicturesApart) {
    const LabelTTFDesc base = desc("Score 10");
    LabelTTFDesc otherText = base;
    otherText.text = "Score 11";
    LabelTTFDesc otherFamily = base;
    otherFamily.fontFamily = "Cars";
    LabelTTFDesc otherSize = base;
    otherSize.fontSize = 11.0f;
    LabelTTFDesc otherWidth = base;
    otherWidth.dimensions.width = 50.0f;
    LabelTTFDesc otherHeight = base;
    otherHeight.dimensions.height = 50.0f;
    LabelTTFDesc otherAlignment = base;
    otherAlignment.alignment = TextAlignment::Left;
    // Each entry after the first differs from the base in one field only, so a field left out of
    // the comparison would show as a missing drawing.
    const std::vector<LabelTTFDesc> all = {base,       otherText,   otherFamily,   otherSize,
                                           otherWidth, otherHeight, otherAlignment};

    // The first round misses seven times and the other two hit, 14 in all. Both texts have eight
    // letters, so the expected width is 8 throughout.
    for (int round = 0; round < 3; ++round) {
        for (const LabelTTFDesc& each : all) {
            const TextRaster& raster = cache().rasterFor(each);
            EXPECT_EQ(raster.box.width, static_cast<float>(each.text.size()));
        }
    }
    EXPECT_EQ(rasterizer_.asked, all) << "each picture drawn once, in the order first asked";
    const TextCacheStats stats = cache().stats();
    EXPECT_EQ(stats.misses, all.size());
    EXPECT_EQ(stats.hits, 2 * all.size());
    EXPECT_EQ(stats.entries, all.size());
}

TEST_F(TextCacheTest, TheLeastRecentlyUsedGoFirstAndAPictureOverTheCapacityIsNeverKept) {
    // Pictures of 4 x 10 pixels: 160 bytes each; room for three.
    cache().setCapacityBytes(3 * 160);
    cache().rasterFor(desc("aaaa"));
    cache().rasterFor(desc("bbbb"));
    cache().rasterFor(desc("cccc"));
    cache().rasterFor(desc("aaaa"));  // now the most recent
    cache().rasterFor(desc("dddd"));  // drops "bbbb"
    EXPECT_EQ(cache().stats().bytes, 3u * 160);
    // From here the list shows only new drawings: the three kept pictures must add none.
    rasterizer_.asked.clear();
    cache().rasterFor(desc("aaaa"));
    cache().rasterFor(desc("cccc"));
    cache().rasterFor(desc("dddd"));
    EXPECT_TRUE(rasterizer_.asked.empty());
    // Drawn again, and its return pushes out "aaaa", by now the least recently used.
    cache().rasterFor(desc("bbbb"));
    ASSERT_EQ(rasterizer_.asked.size(), 1u);

    // 40 x 20 x 4 = 3200 bytes: drawn and handed back whole, but kept out of the cache.
    const std::string wide(40, 'w');
    const TextRaster& big = cache().rasterFor(desc(wide, 20.0f));
    EXPECT_EQ(big.image.width(), 40);
    EXPECT_EQ(big.image.pixelAt(39, 19).a, 200);
    EXPECT_EQ(cache().stats().entries, 3u);
    // The third drawing since the list was cleared: "bbbb" once and the wide text twice.
    cache().rasterFor(desc(wide, 20.0f));
    EXPECT_EQ(rasterizer_.asked.size(), 3u);

    // Lowering the capacity drops pictures at once, without waiting for the next request.
    cache().setCapacityBytes(160);
    EXPECT_EQ(cache().stats().entries, 1u);
    EXPECT_EQ(cache().stats().bytes, 160u);
}

TEST_F(TextCacheTest, LabelsShareThePicturesAndANewRasterizerStartsAfresh) {
    LabelTTF* first = LabelTTF::create("Bonus", "Cars", 30.0f);
    LabelTTF* second = LabelTTF::create("Bonus", "Cars", 30.0f);
    first->setString("Bonus!");
    // Going back to an earlier text finds its picture still cached.
    first->setString("Bonus");
    EXPECT_EQ(rasterizer_.asked.size(), 2u) << "'Bonus' and 'Bonus!'";
    EXPECT_EQ(second->contentSize(), (Size{5.0f, 30.0f}));
    EXPECT_EQ(first->texture()->pixelsWide(), 5);

    // Lives only in this test, so the fixture's rasterizer has to be installed again before it
    // goes out of scope.
    CountingRasterizer next;
    TextRasterizer::setShared(&next);
    LabelTTF::create("Bonus", "Cars", 30.0f);
    EXPECT_EQ(next.asked.size(), 1u) << "the old rasterizer's pictures are gone";
    TextRasterizer::setShared(&rasterizer_);
}

TEST_F(TextCacheTest, WithoutARasterizerLabelsAreEmptyButKeepTheirBoxes) {
    TextRasterizer::setShared(nullptr);
    LabelTTF* free = LabelTTF::create("no host", "Cars", 30.0f);
    EXPECT_TRUE(free->texture()->isEmpty());
    EXPECT_EQ(free->contentSize(), (Size{0.0f, 0.0f}));
    LabelTTFDesc boxed = desc("in a box");
    // A box given in the description sets the label's size even with nothing drawn; the width of
    // 120.5 comes out as a whole 121.
    boxed.dimensions = {120.5f, 40.0f};
    const LabelTTF* inBox = LabelTTF::createWithDesc(boxed);
    EXPECT_TRUE(inBox->texture()->isEmpty());
    EXPECT_EQ(inBox->contentSize(), (Size{121.0f, 40.0f}));
    TextRasterizer::setShared(&rasterizer_);
}

}  // namespace
}  // namespace petal
