#pragma once

#include <cstdint>

namespace formicor {

// numerator / denominator rounded to the nearest integer, exact halves to the
// even neighbour, in integer arithmetic so that no half can be misjudged.
// denominator must be positive; the result must fit in 32 bits.
constexpr int32_t RoundHalfEven(int64_t numerator, int64_t denominator) {
    int64_t quotient = numerator / denominator;
    int64_t remainder = numerator % denominator;
    if (remainder < 0) {
        remainder += denominator;
        quotient -= 1;
    }
    const int64_t twice = 2 * remainder;
    if (twice > denominator || (twice == denominator && quotient % 2 != 0)) {
        quotient += 1;
    }
    return static_cast<int32_t>(quotient);
}

} // namespace formicor
