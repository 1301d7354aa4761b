/*
 * Produces pseudo-random numbers from one 64-bit state, so the same seed gives the same sequence.
 * Each nextUint32 call advances the state, and the other number methods derive their results from
 * it.
 */
#include "petal/random_source.h"

#include "petal/log.h"

namespace petal {

RandomSource& RandomSource::shared() {
    static RandomSource source(0);
    return source;
}

void RandomSource::seed(uint64_t seed) {
    state_ = 0;
    nextUint32();
    state_ += seed;
    nextUint32();
}

uint32_t RandomSource::nextUint32() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ull + kIncrement;
    const auto shifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<uint32_t>(old >> 59u);
    // The mask turns the left shift for a rotation of 0 into a shift by 0; a shift by 32 would be
    // undefined.
    return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
}

int RandomSource::nextInt(int lo, int hi) {
    if (lo > hi) {
        logWarning("petal.random", "nextInt(%d, %d): empty range, returning %d", lo, hi, lo);
        return lo;
    }
    const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1u;
    if (range > 0xffffffffull) {
        return static_cast<int>(static_cast<int64_t>(lo) + nextUint32());
    }
    const auto bound = static_cast<uint32_t>(range);
    // Outputs below `threshold` would make the low results more likely; draw again.
    const uint32_t threshold = (0u - bound) % bound;
    // For a bound of 6 the threshold is 2^32 mod 6 = 4, which leaves 4294967292 usable draws, an
    // exact multiple of 6.
    for (;;) {
        const uint32_t draw = nextUint32();
        if (draw >= threshold) {
            return static_cast<int>(static_cast<int64_t>(lo) + draw % bound);
        }
    }
}

float RandomSource::nextFloat() {
    // The top 24 bits fit a float exactly, so the result is at most 16777215/16777216 and never
    // 1.0.
    return static_cast<float>(nextUint32() >> 8u) * (1.0f / 16777216.0f);
}

int RandomSource::nextRand() {
    return static_cast<int>(nextUint32() >> 1u);
}

}  // namespace petal
