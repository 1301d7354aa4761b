/*
 * Pins down the rules of an image as a value: which sizes and byte counts are accepted, what
 * access outside the pixels does, and when copies share storage. Copies share one pixel buffer
 * until a write, which must first give the writer a buffer of its own; a sole holder writes in
 * place. The tests see this through sharesPixelsWith, through buffer addresses and through
 * comparison with a freshly made pattern. The last test repeats the rule across two threads.
 */
#include "petal/image.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "support/log_capture.h"

namespace petal {
namespace {

// Every byte differs from its neighbours, so any write shows.
Image numbered(int width, int height) {
    // Four bytes a pixel; widening to size_t before multiplying keeps the product out of int
    // arithmetic.
    std::vector<uint8_t> bytes(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The cast wraps modulo 256: the bytes run 1, 8, 15 and so on, and start over after 256 of
        // them.
        bytes[i] = static_cast<uint8_t>(i * 7 + 1);
    }
    return Image::fromPixels(width, height, std::move(bytes));
}

TEST(Image, SizesOutsideTheLimitsGiveAnEmptyImageWithALogLine) {
    const struct {
        // The last entry is refused for its total size, since kMaxImageSide alone is an allowed
        // width, as the accepted image below shows.
        int width, height;
    } refused[] = {{0, 1}, {1, 0}, {-3, 4}, {kMaxImageSide + 1, 1}, {kMaxImageSide, kMaxImageSide}};
    for (const auto& size : refused) {
        test::LogCapture log;
        EXPECT_TRUE(Image::blank(size.width, size.height).isEmpty());
        EXPECT_EQ(log.count("petal.image"), 1u) << size.width << " x " << size.height;
    }
    const Image ok = Image::blank(kMaxImageSide, 1);
    EXPECT_EQ(ok.width(), kMaxImageSide);
    EXPECT_EQ(ok.pixelAt(0, 0), (Color4B{0, 0, 0, 0}));
}

TEST(Image, FromPixelsChecksTheByteCount) {
    test::LogCapture log;
    // 2 x 2 pixels need 16 bytes, so 15 is one short.
    EXPECT_TRUE(Image::fromPixels(2, 2, std::vector<uint8_t>(15)).isEmpty());
    EXPECT_TRUE(log.has("petal.image", "15 bytes"));
    EXPECT_EQ(Image::fromPixels(2, 2, std::vector<uint8_t>(16, 7)).pixelAt(1, 1),
              (Color4B{7, 7, 7, 7}));
}

TEST(Image, PixelAccessOutsideIsHarmlessAndFlipReversesRows) {
    Image image = Image::blank(2, 3);
    image.setPixel(-1, 0, {1, 1, 1, 1});
    image.setPixel(2, 0, {1, 1, 1, 1});
    image.setPixel(0, 3, {1, 1, 1, 1});
    EXPECT_EQ(image, Image::blank(2, 3));
    EXPECT_EQ(image.pixelAt(5, 5), (Color4B{}));

    for (int y = 0; y < 3; ++y) {
        image.setPixel(1, y, {static_cast<uint8_t>(y), 0, 0, 255});
    }
    image.flipVertically();
    for (int y = 0; y < 3; ++y) {
        // Rows held red 0, 1, 2 from the top; reversed they hold 2, 1, 0, which is 2 - y.
        EXPECT_EQ(image.pixelAt(1, y).r, 2 - y);
    }
}

// Copies share their pixels until one writes; a write through either, by any writing call,
// changes that one alone.
TEST(Image, WritingThroughOneCopyNeverChangesAnother) {
    const struct {
        const char* what;
        std::function<void(Image&)> write;
    } writes[] = {
        {"mutableData", [](Image& image) { image.mutableData()[5] ^= 0xff; }},
        {"setPixel",
         [](Image& image) {
             image.setPixel(1, 2, {9, 8, 7, 6});
         }},
        {"fill",
         [](Image& image) {
             image.fill({1, 2, 3, 4});
         }},
        {"flipVertically", [](Image& image) { image.flipVertically(); }},
    };
    // Its four rows start with 1, 85, 169 and 253, so that even a flip changes the content.
    const Image untouched = numbered(3, 4);
    for (const auto& write : writes) {
        for (const bool throughTheCopy : {false, true}) {
            SCOPED_TRACE(std::string(write.what) + (throughTheCopy ? " on the copy" : ""));
            Image original = numbered(3, 4);
            Image copy = original;
            Image assigned;
            assigned = original;
            EXPECT_TRUE(copy.sharesPixelsWith(original));
            EXPECT_TRUE(assigned.sharesPixelsWith(original));
            Image& written = throughTheCopy ? copy : original;
            write.write(written);
            EXPECT_NE(written, untouched);
            EXPECT_EQ(throughTheCopy ? original : copy, untouched);
            // A third holder that nobody writes through must keep the old pixels whichever of the
            // other two was written.
            EXPECT_EQ(assigned, untouched);
            EXPECT_FALSE(written.sharesPixelsWith(throughTheCopy ? original : copy));
        }
    }
}

// Equal means the same sizes and bytes, however the images were made; an image moved from is
// the empty one; a holder with no copy left writes where its pixels are.
TEST(Image, EqualityIsByContentAndASoleHolderWritesInPlace) {
    EXPECT_EQ(numbered(3, 4), numbered(3, 4));
    EXPECT_NE(numbered(3, 4), numbered(4, 3)) << "the same bytes in another shape";
    EXPECT_NE(numbered(3, 4), Image());

    Image image = numbered(3, 4);
    Image moved = std::move(image);
    EXPECT_TRUE(image.isEmpty());
    EXPECT_EQ(image, Image());
    // An empty image has no bytes to point at, and the fill and flip that follow must leave it
    // empty.
    EXPECT_EQ(image.mutableData(), nullptr);
    image.fill({1, 1, 1, 1});
    image.flipVertically();
    EXPECT_EQ(image, Image());

    // Taken while there is one holder, so asking for writable data moves nothing and this address
    // is the one to compare with.
    const uint8_t* where = moved.mutableData();
    {
        const Image copy = moved;
        moved.setPixel(0, 0, {5, 5, 5, 5});
        EXPECT_NE(moved.pixels().data(), where) << "copied while another holds it";
        EXPECT_EQ(copy.pixels().data(), where);
    }
    where = moved.pixels().data();
    moved.fill({6, 6, 6, 6});
    moved.flipVertically();
    EXPECT_EQ(moved.mutableData(), where) << "no copy left: written in place";
}

// A copy read on another thread keeps its pixels while the thread it came from writes over its
// own image again and again.
TEST(Image, ACopyReadOnAnotherThreadNeverSeesTheOriginalsWrites) {
    Image original = numbered(64, 64);
    const Image expected = numbered(64, 64);
    std::atomic<bool> changing{true};
    std::atomic<int> changedReads{0};
    // The copy is captured by value before the thread starts; from then on each thread uses its
    // own Image object, and only the pixel buffer may be shared.
    std::thread reader([copy = original, &expected, &changing, &changedReads] {
        // The check comes after the read, so at least one comparison happens even if the writer
        // finishes first.
        do {
            changedReads += copy == expected ? 0 : 1;
        } while (changing);
    });
    for (uint8_t round = 0; round < 200; ++round) {
        original.fill({round, round, round, round});
        original.setPixel(3, 3, {0, 0, 0, 0});
    }
    changing = false;
    // Joining first makes the count final, and a std::thread still joinable when destroyed would
    // end the program.
    reader.join();
    EXPECT_EQ(changedReads, 0);
    // Rounds run from 0 to 199, so the last fill leaves 199; setPixel touches (3, 3) alone.
    EXPECT_EQ(original.pixelAt(1, 1), (Color4B{199, 199, 199, 199}));
}

}  // namespace
}  // namespace petal
