// Every picture of the pack is a PNG that decodes fully and shows something.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asset_pack.h"

namespace assets_test {
namespace {

// Pictures that are meant to be invisible: the nail container only positions its children.
bool meantToBeBlank(const std::string& name) {
    return name == "nail_use_1_blank2.png";
}

TEST(Pictures, EveryPictureDecodesAsPngAndIsNotBlank) {
    const std::vector<std::string> pictures = namesEndingWith(".png");
    ASSERT_GT(pictures.size(), 600u);
    for (const std::string& name : pictures) {
        std::string error;
        const auto picture = decodePng(name, &error);
        ASSERT_TRUE(picture.has_value()) << name << ": " << error;
        EXPECT_GT(picture->width, 0) << name;
        EXPECT_GT(picture->height, 0) << name;
        int visible = 0;
        for (int y = 0; y < picture->height; ++y) {
            for (int x = 0; x < picture->width; ++x) {
                visible += picture->alphaAt(x, y) > 0 ? 1 : 0;
            }
        }
        if (meantToBeBlank(name)) {
            EXPECT_EQ(visible, 0) << name;
        } else {
            EXPECT_GT(visible, picture->width * picture->height / 200)
                << name << " is (almost) empty";
        }
    }
}

TEST(Pictures, MasksHaveSoftEdgesAndAnOpaqueInside) {
    // The nail cut multiplies by the mask's alpha: a nail mask needs an opaque middle, clear
    // corners and partly transparent pixels along its rim.
    for (int k = 1; k <= 12; ++k) {
        const std::string name = numbered("nail_use_%d.png", k);
        const auto mask = decodePng(name);
        ASSERT_TRUE(mask.has_value()) << name;
        EXPECT_EQ(mask->alphaAt(mask->width / 2, mask->height * 3 / 4), 255) << name;
        EXPECT_EQ(mask->alphaAt(0, mask->height - 1), 0) << name;
        EXPECT_EQ(mask->alphaAt(mask->width - 1, mask->height - 1), 0) << name;
        int soft = 0;
        for (int x = 0; x < mask->width; ++x) {
            const int a = mask->alphaAt(x, mask->height / 2);
            soft += (a > 0 && a < 255) ? 1 : 0;
        }
        EXPECT_GE(soft, 2) << name << " has hard edges";
    }
}

}  // namespace
}  // namespace assets_test
