/*
 * Pins the random source down to exact outputs, since a replayed run depends on the same seed
 * giving the same draws. One test fixes the raw 32-bit sequence and the arithmetic that derives
 * ints and floats from it, one checks the bounds of the derived draws, and one replays the shared
 * instance. Each draw advances the generator, so the order of calls matters.
 */
#include "petal/random_source.h"

#include <climits>
#include <set>

#include "io/io_test_support.h"

namespace petal {
namespace {

TEST(RandomSourceTest, SequenceIsTheReferencePcg32) {
    // Reference outputs of PCG32 seeded with 42 on stream 54.
    RandomSource random(42);
    const std::vector<uint32_t> expected = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                            0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (const uint32_t value : expected) {
        EXPECT_EQ(random.nextUint32(), value);
    }
    random.seed(42);
    EXPECT_EQ(random.nextUint32(), expected[0]);

    // Derived draws are fixed too; these pin the arithmetic of each one.
    RandomSource derived(42);
    EXPECT_EQ(derived.nextRand(), static_cast<int>(0xa15c02b7u >> 1));
    EXPECT_EQ(derived.nextFloat(), static_cast<float>(0x7b47f409u >> 8) / 16777216.0f);
    EXPECT_EQ(derived.nextInt(0, 9), static_cast<int>(0xba1d3330u % 10));
}

TEST(RandomSourceTest, DrawsStayInTheirRanges) {
    struct Range {
        int lo;
        int hi;
    };
    const std::vector<Range> ranges = {{0, 2},
                                       {5, 5},
                                       {-3, 3},
                                       {1, 1000},
                                       {INT_MIN, INT_MAX},
                                       {INT_MAX - 1, INT_MAX},
                                       {INT_MIN, INT_MIN + 2}};
    RandomSource random(99);
    for (const Range& r : ranges) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int value = random.nextInt(r.lo, r.hi);
            ASSERT_GE(value, r.lo);
            ASSERT_LE(value, r.hi);
            seen.insert(value);
        }
        // Widened to 64 bits because INT_MIN..INT_MAX holds 4294967296 values, which overflows an
        // int.
        const int64_t width = static_cast<int64_t>(r.hi) - r.lo + 1;
        if (width <= 10) {
            EXPECT_EQ(static_cast<int64_t>(seen.size()), width) << r.lo << ".." << r.hi;
        }
    }
    for (int i = 0; i < 10000; ++i) {
        const float f = random.nextFloat();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
        const int r = random.nextRand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, RandomSource::kRandMax);
    }

    test::LogCapture log;
    // The copy keeps the generator state from before the empty-range call, so equal next outputs
    // show that nextInt(4, 3) consumed nothing.
    RandomSource copy = random;
    EXPECT_EQ(random.nextInt(4, 3), 4);
    EXPECT_EQ(random.nextUint32(), copy.nextUint32()) << "an empty range must not draw";
    EXPECT_TRUE(log.has(LogLevel::Warning, "petal.random", {"empty range"}));
}

TEST(RandomSourceTest, SharedSourceReplaysAfterSeed) {
    RandomSource::shared().seed(7);
    std::vector<int> first;
    for (int i = 0; i < 5; ++i) {
        first.push_back(RandomSource::shared().nextInt(1, 6));
    }
    RandomSource::shared().seed(7);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(RandomSource::shared().nextInt(1, 6), first[static_cast<size_t>(i)]);
    }
}

}  // namespace
}  // namespace petal
