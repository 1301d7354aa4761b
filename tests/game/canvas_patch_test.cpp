// The packing of a canvas patch: runs of one pixel and pixels as they come give back exactly the
// bytes packed, across the lengths where a packet ends, and damaged packing is refused.
#include "design/pens/CanvasPatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace game::test {
namespace {

// `count` pixels: a run of one value when `repeated`, else every pixel different.
std::vector<uint8_t> pixels(size_t count, bool repeated) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < count; ++i) {
        const auto v = static_cast<uint8_t>(repeated ? 9 : i);
        bytes.insert(bytes.end(),
                     {v, static_cast<uint8_t>(i >> 8 & (repeated ? 0 : 0xff)), 3, 255});
    }
    return bytes;
}

TEST(CanvasPatchPacking, GivesBackExactlyWhatWasPackedAtEveryPacketLength) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t mostPacked;  // bytes the packing may take
    };
    std::vector<Case> cases = {
        {"nothing", {}, 0},
        {"one pixel", pixels(1, false), 5},
        {"a run of 129", pixels(129, true), 5},
        {"a run of 130", pixels(130, true), 10},
        {"a run of a window", pixels(768 * 1024, true), 768 * 1024 / 129 * 5 + 5},
        {"128 different", pixels(128, false), 1 + 128 * 4},
        {"129 different", pixels(129, false), 2 + 129 * 4},
    };
    std::vector<uint8_t> mixed = pixels(300, false);
    const std::vector<uint8_t> run = pixels(200, true);
    mixed.insert(mixed.begin() + 40, run.begin(), run.end());
    cases.push_back({"different, a run, different", mixed, 500 * 4 + 10});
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
    EXPECT_FALSE(CanvasPatch::unpack(packed, back, 9)) << "too many pixels";
    EXPECT_FALSE(CanvasPatch::unpack(packed, back, 11)) << "too few";
    const std::vector<uint8_t> cut(packed.begin(), packed.end() - 1);
    EXPECT_FALSE(CanvasPatch::unpack(cut, back, 10)) << "cut short";
}

}  // namespace
}  // namespace game::test
