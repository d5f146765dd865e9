#pragma once

#include <cstdint>

namespace formicor {

class RandomSource;

// A packed colour: red + 256 * green + 65536 * blue.
using TColor = uint32_t;

constexpr TColor PackColor(int32_t red, int32_t green, int32_t blue) {
    return static_cast<TColor>(red) | (static_cast<TColor>(green) << 8U) |
           (static_cast<TColor>(blue) << 16U);
}
constexpr int32_t RedOf(TColor color) {
    return static_cast<int32_t>(color & 0xFFU);
}
constexpr int32_t GreenOf(TColor color) {
    return static_cast<int32_t>((color >> 8U) & 0xFFU);
}
constexpr int32_t BlueOf(TColor color) {
    return static_cast<int32_t>((color >> 16U) & 0xFFU);
}

// Every channel c becomes 255 - c; the top byte is dropped.
constexpr TColor InverseColor(TColor color) {
    return ~color & 0xFFFFFFU;
}

// Scales each channel by intensity / 255, rounded. (0, 0, 0) stands for a
// fresh random colour: three draws Random(255), red, green, blue, even when
// the intensity is 0. Callers keep channels and intensity within 0..255 and
// pass the arena's colour source, never the contest's.
TColor ScaleColor(int32_t red, int32_t green, int32_t blue, int32_t intensity,
                  RandomSource &random);

// Scales the three channels of a packed colour; the top byte is ignored.
TColor ScaleColorValue(TColor color, int32_t intensity);

} // namespace formicor
