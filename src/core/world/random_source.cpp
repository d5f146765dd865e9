#include "random_source.h"

#include <chrono>

namespace formicor {

void RandomSource::Seed(uint64_t seed) {
    state_ = 0;
    Next();
    state_ += seed;
    Next();
}

uint32_t RandomSource::RandomByDivision(uint32_t n) {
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
