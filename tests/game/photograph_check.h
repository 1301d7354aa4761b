// A window photograph saved by a screen, read back from disk and checked pixel by pixel; and the
// damaged picture files a disk may leave in its place.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "io/io_test_support.h"
#include "petal/file_utils.h"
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
/// of the file: 2 for RGB, 6 for RGBA) that shows each spot's colour within 2, once the writes in
/// the background are done.
inline void expectPhotograph(const std::string& path, int colourType,
                             const std::vector<PictureSpot>& spots) {
    petal::FileUtils::shared().finishWrites();  // a photograph is written in the background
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

/// A picture file that does not decode: what is wrong with it, its bytes, and the tag and the
/// words of the Warning that says it is not shown (a header far larger than the window is
/// refused before decoding, by ZukFile).
struct DamagedPicture {
    const char* what;
    std::string bytes;
    const char* refusedBy = "ScreenPhotograph";
    const char* saying = "not shown";
};

/// A good PNG cut short, an empty file, text, and a PNG whose header claims 60000 x 60000.
inline std::vector<DamagedPicture> damagedPictures() {
    petal::Image image = petal::Image::blank(32, 32);
    image.fill({200, 40, 40, 255});
    const std::vector<uint8_t> good = petal::encodePng(image);
    std::string huge(good.begin(), good.end());
    // Width and height (bytes 16..23 of the IHDR chunk) and the chunk's CRC (bytes 29..32).
    for (const size_t at : {size_t{16}, size_t{20}}) {
        const uint32_t side = 60000;
        for (size_t i = 0; i < 4; ++i) {
            huge[at + i] = static_cast<char>(side >> (24 - 8 * i));
        }
    }
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 12; i < 29; ++i) {
        crc ^= static_cast<uint8_t>(huge[i]);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    crc ^= 0xFFFFFFFFu;
    for (size_t i = 0; i < 4; ++i) {
        huge[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    }
    return {
        {"truncated", std::string(good.begin(), good.begin() + good.size() / 2)},
        {"empty", ""},
        {"not a PNG", "a picture was here"},
        {"a header claiming 60000 x 60000", huge, "ZukFile", "more than twice the window"},
    };
}

}  // namespace game::test
