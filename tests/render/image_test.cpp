#include "petal/image.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"

namespace petal {
namespace {

TEST(Image, SizesOutsideTheLimitsGiveAnEmptyImageWithALogLine) {
    const struct {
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
        EXPECT_EQ(image.pixelAt(1, y).r, 2 - y);
    }
}

}  // namespace
}  // namespace petal
