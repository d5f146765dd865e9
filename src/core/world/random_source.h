#pragma once

#include <cstdint>

namespace formicor {

// The arena's pseudo-random source: PCG32 (XSH RR) with a fixed stream and a
// range reduction of its own, so that one seed gives one sequence of draws on
// every compiler and platform.
class RandomSource {
  public:
    explicit RandomSource(uint64_t seed = 0) { Seed(seed); }

    void Seed(uint64_t seed);

    // A uniform integer in 0..n-1; n must be at least 1. For a power of two,
    // such as the field's size, no draw is rejected and the remainder is the
    // low bits: the draw then needs no division.
    uint32_t Random(uint32_t n) {
        if ((n & (n - 1)) == 0) {
            return Next() & (n - 1);
        }
        return RandomByDivision(n);
    }

    // The next raw 32-bit output.
    uint32_t Next() {
        const uint64_t old = state_;
        state_ = old * kMultiplier + kIncrement;
        const auto xorshifted = static_cast<uint32_t>(((old >> 18U) ^ old) >> 27U);
        const auto rotation = static_cast<uint32_t>(old >> 59U);
        return (xorshifted >> rotation) | (xorshifted << ((32U - rotation) & 31U));
    }

    // The whole state, to save and restore the sequence where it stands.
    uint64_t State() const { return state_; }
    void SetState(uint64_t state) { state_ = state; }

  private:
    static constexpr uint64_t kMultiplier = 6364136223846793005ULL;
    static constexpr uint64_t kIncrement = 1442695040888963407ULL;

    uint32_t RandomByDivision(uint32_t n);

    uint64_t state_ = 0;
};

// A seed taken from the clock, for runs that need not be repeated.
uint64_t ClockSeed();

} // namespace formicor
