#include "random_source.h"

#include <chrono>

namespace formicor {

namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL;
} // namespace

void RandomSource::Seed(uint64_t seed) {
    state_ = 0;
    Next();
    state_ += seed;
    Next();
}

uint32_t RandomSource::Next() {
    const uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rotation = static_cast<uint32_t>(old >> 59U);
    return (xorshifted >> rotation) | (xorshifted << ((32U - rotation) & 31U));
}

uint32_t RandomSource::Random(uint32_t n) {
    // Rejection keeps every value equally likely: outputs below the threshold
    // would favour the small results of the modulo.
    const uint32_t threshold = (0U - n) % n;
    for (;;) {
        const uint32_t value = Next();
        if (value >= threshold) {
            return value % n;
        }
    }
}

uint64_t ClockSeed() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
    return static_cast<uint64_t>(ticks) % 1000000000000ULL;
}

} // namespace formicor
