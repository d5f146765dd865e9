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

    // A uniform integer in 0..n-1; n must be at least 1.
    uint32_t Random(uint32_t n);

    // The next raw 32-bit output.
    uint32_t Next();

    // The whole state, to save and restore the sequence where it stands.
    uint64_t State() const { return state_; }
    void SetState(uint64_t state) { state_ = state; }

  private:
    uint64_t state_ = 0;
};

// A seed taken from the clock, for runs that need not be repeated.
uint64_t ClockSeed();

} // namespace formicor
