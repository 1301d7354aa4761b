// petal/random_source.h - one seedable pseudo-random source, the same on every machine.
//
// The generator is PCG32 (the "XSH RR" output of a 64-bit linear congruential state), stream 54:
//     state = state * 6364136223846793005 + increment        (increment = (54 << 1) | 1)
//     output = rotr32(((old >> 18) ^ old) >> 27, old >> 59)   (from the state before the step)
// and `seed(n)` sets state = 0, steps, adds n, steps. So a seed gives one fixed sequence on
// every compiler and machine; tests and replays rely on that. Not for anything secret.
//
// Every derived draw is fixed too: nextInt uses rejection (no modulo bias) on one 32-bit output
// per try, nextFloat takes the top 24 bits, nextRand the top 31.
//
// Not thread-safe. The shared instance starts seeded with 0; the runner reseeds it.
#pragma once

#include <cstdint>

namespace petal {

class RandomSource {
  public:
    /// Largest value nextRand returns (like RAND_MAX).
    static constexpr int kRandMax = 0x7fffffff;

    /// The process-wide source the game draws from.
    static RandomSource& shared();

    /// A source seeded with `seed`.
    explicit RandomSource(uint64_t seed = 0) { this->seed(seed); }

    /// Restarts the sequence of `seed`.
    void seed(uint64_t seed);
    /// Next raw 32-bit output.
    uint32_t nextUint32();
    /// Uniform integer in [lo, hi], both included. When lo > hi logs a warning and returns lo
    /// without drawing.
    int nextInt(int lo, int hi);
    /// Uniform float in [0, 1), in steps of 2^-24.
    float nextFloat();
    /// Uniform integer in [0, kRandMax], a stand-in for rand().
    int nextRand();

  private:
    uint64_t state_ = 0;
    static constexpr uint64_t kIncrement = (54u << 1) | 1u;
};

}  // namespace petal
