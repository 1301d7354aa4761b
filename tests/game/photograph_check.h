// A window photograph saved by a screen, read back from disk and checked pixel by pixel.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/io_test_support.h"
#include "petal/png_codec.h"
#include "render/gl_fixture.h"

namespace game::test {

/// One pixel a photograph should show: what lies there, where (design units), its colour.
struct PictureSpot {
    std::string what;
    petal::Vec2 where;
    petal::Color4B color;
};

/// Expects the PNG at `path` to be a 768 x 1024 picture of PNG colour type `colourType` (byte 25
/// of the file: 2 for RGB, 6 for RGBA) that shows each spot's colour within 2.
inline void expectPhotograph(const std::string& path, int colourType,
                             const std::vector<PictureSpot>& spots) {
    const std::string bytes = petal::test::readFile(path);
    ASSERT_GT(bytes.size(), 26u) << path;
    EXPECT_EQ(bytes[25], colourType) << "PNG colour type";
    const petal::Image picture = petal::loadPngFile(path);
    ASSERT_EQ(picture.width(), 768);
    ASSERT_EQ(picture.height(), 1024);
    for (const PictureSpot& spot : spots) {
        SCOPED_TRACE(spot.what);
        EXPECT_TRUE(petal::test::near(
            picture.pixelAt(static_cast<int>(spot.where.x), 1023 - static_cast<int>(spot.where.y)),
            spot.color, 2));
    }
}

}  // namespace game::test
