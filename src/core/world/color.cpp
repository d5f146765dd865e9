/*
 * Scales colours channel by channel by an intensity out of 255, rounding halves to even, and
 * replaces black given to ScaleColor with a random colour.
 */
#include "color.h"

#include "random_source.h"
#include "rounding.h"

namespace formicor {

namespace {
int32_t ScaleChannel(int32_t channel, int32_t intensity) {
    // The product is taken in 64 bits; channel 100 at intensity 128 gives 12800 / 255 = 50.2,
    // rounded to 50.
    return RoundHalfEven(static_cast<int64_t>(channel) * intensity, 255);
}
} // namespace

TColor ScaleColor(int32_t red, int32_t green, int32_t blue, int32_t intensity,
                  RandomSource &random) {
    if (red == 0 && green == 0 && blue == 0) {
        red = static_cast<int32_t>(random.Random(255));
        green = static_cast<int32_t>(random.Random(255));
        blue = static_cast<int32_t>(random.Random(255));
    }
    return PackColor(ScaleChannel(red, intensity), ScaleChannel(green, intensity),
                     ScaleChannel(blue, intensity));
}

TColor ScaleColorValue(TColor color, int32_t intensity) {
    return PackColor(ScaleChannel(RedOf(color), intensity), ScaleChannel(GreenOf(color), intensity),
                     ScaleChannel(BlueOf(color), intensity));
}

} // namespace formicor
