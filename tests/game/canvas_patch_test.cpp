// The packing of a canvas patch: clear, even and noisy pixels give back exactly the bytes packed,
// a clear window packs small, and packing that does not match its size is refused.
#include "design/pens/CanvasPatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace game::test {
namespace {

// `count` pixels: one value when `even`, else every pixel different.
std::vector<uint8_t> pixels(size_t count, bool even) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < count; ++i) {
        const auto low = static_cast<uint8_t>(even ? 9 : i & 0xff);
        const auto high = static_cast<uint8_t>(even ? 0 : i >> 8 & 0xff);
        bytes.insert(bytes.end(), {low, high, 3, 255});
    }
    return bytes;
}

TEST(CanvasPatchPacking, GivesBackExactlyWhatWasPacked) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t mostPacked;  // bytes the packing may take
    };
    std::vector<Case> cases = {
        {"one pixel", pixels(1, false), 16},
        {"a clear window", std::vector<uint8_t>(768 * 1024 * 4, 0), 16 * 1024},
        {"even paint", pixels(32 * 32, true), 256},
        {"every pixel different", pixels(70000, false), 70000 * 4 + 1024},
    };
    std::vector<uint8_t> mixed = pixels(300, false);
    const std::vector<uint8_t> run = pixels(200, true);
    mixed.insert(mixed.begin() + 40, run.begin(), run.end());
    cases.push_back({"different, even, different", mixed, 500 * 4});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> packed = CanvasPatch::pack(c.bytes);
        EXPECT_LE(packed.size(), c.mostPacked);
        std::vector<uint8_t> back;
        ASSERT_TRUE(CanvasPatch::unpack(packed, back, c.bytes.size() / 4));
        EXPECT_EQ(back, c.bytes);
    }
}

TEST(CanvasPatchPacking, RefusesPackingThatDoesNotMatchItsSize) {
    const std::vector<uint8_t> packed = CanvasPatch::pack(pixels(10, false));
    std::vector<uint8_t> back;
    EXPECT_FALSE(CanvasPatch::unpack(packed, back, 9)) << "more pixels than asked for";
    EXPECT_FALSE(CanvasPatch::unpack(packed, back, 11)) << "fewer";
    const std::vector<uint8_t> cut(packed.begin(), packed.end() - 1);
    EXPECT_FALSE(CanvasPatch::unpack(cut, back, 10)) << "cut short";
}

}  // namespace
}  // namespace game::test
