#pragma once

#include <cstdint>

namespace formicor {

// numerator / denominator rounded to the nearest integer, exact halves to the
// even neighbour, in integer arithmetic so that no half can be misjudged.
// denominator must be positive; the result must fit in 32 bits.
constexpr int32_t RoundHalfEven(int64_t numerator, int64_t denominator) {
    // The floor of the quotient, then one up past the half or at a half
    // above an odd floor, all in arithmetic on the comparisons: ground growth
    // rounds this way for every cell it grows, on numbers that are as good as
    // random to the branch predictor.
    const int64_t truncated = numerator / denominator;
    const int64_t quotient = truncated - (numerator % denominator < 0 ? 1 : 0);
    const int64_t twice = 2 * (numerator - quotient * denominator);
    const int64_t up = static_cast<int64_t>(twice > denominator) |
                       (static_cast<int64_t>(twice == denominator) & (quotient & 1));
    return static_cast<int32_t>(quotient + up);
}

} // namespace formicor
