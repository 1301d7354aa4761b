// The window's icon: the game's picture made square, small, and averaged by its alpha.
#include <gtest/gtest.h>

#include <algorithm>

#include "desktop/window_icon.h"
#include "petal/png_codec.h"
#include "runner/runner_test_support.h"

namespace runner {
namespace {

TEST(WindowIconTest, SquareSmallAndCentred) {
    // 4 x 2 picture: red on the left half, transparent on the right.
    petal::Image picture = petal::Image::blank(4, 2);
    picture.setPixel(0, 0, {255, 0, 0, 255});
    picture.setPixel(1, 0, {255, 0, 0, 255});
    picture.setPixel(0, 1, {255, 0, 0, 255});
    picture.setPixel(1, 1, {255, 0, 0, 255});
    const petal::Image icon = makeWindowIcon(picture);
    ASSERT_EQ(icon.width(), 4);
    ASSERT_EQ(icon.height(), 4);
    // One row of transparency above and below the picture.
    EXPECT_EQ(icon.pixelAt(0, 0).a, 0);
    EXPECT_EQ(icon.pixelAt(0, 1), (petal::Color4B{255, 0, 0, 255}));
    EXPECT_EQ(icon.pixelAt(3, 2).a, 0);
    EXPECT_EQ(icon.pixelAt(0, 3).a, 0);
    EXPECT_TRUE(makeWindowIcon({}).isEmpty());
}

TEST(WindowIconTest, ThePacksPictureShrinksWithoutDarkFringes) {
    const petal::Image picture = petal::loadPngFile(test::kAssets + "/" + kIconPicture);
    ASSERT_FALSE(picture.isEmpty()) << "the asset pack has no " << kIconPicture;
    const petal::Image icon = makeWindowIcon(picture);
    EXPECT_EQ(icon.width(), icon.height());
    EXPECT_LE(icon.width(), kIconSide);
    EXPECT_GT(icon.width(), kIconSide / 2);
    // A half-covered edge pixel keeps the colour of what covers it, not a mix with the
    // transparent black around it: no visible pixel is darker than the picture's darkest.
    int darkest = 255 * 3;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const petal::Color4B c = picture.pixelAt(x, y);
            if (c.a > 0) {
                darkest = std::min(darkest, c.r + c.g + c.b);
            }
        }
    }
    int visible = 0;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const petal::Color4B c = icon.pixelAt(x, y);
            if (c.a >= 32) {
                ++visible;
                EXPECT_GE(c.r + c.g + c.b, darkest - 3) << x << "," << y;
            }
        }
    }
    EXPECT_GT(visible, icon.width() * icon.height() / 4);
}

}  // namespace
}  // namespace runner
