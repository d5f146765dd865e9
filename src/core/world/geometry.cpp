/*
 * Picks one of four facings from the bearing of one cell toward another.
 */
#include "geometry.h"

#include <cmath>
#include <numbers>

namespace formicor {

uint8_t DirectionToward(const TCell &from, const TCell &to) {
    const int32_t dx = WrapSub(to.X, from.X);
    const int32_t dy = WrapSub(to.Y, from.Y);
    if (dx == 0) {
        return dy < 0 ? 0 : 2;
    }
    // Bearing in whole degrees, clockwise from up; lrint rounds halves to even.
    const double degrees =
        std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * (180.0 / std::numbers::pi) +
        90.0;
    // Exact bearings of 45, 135 and 225 take the lower facing, and above 315 wraps back to up: dx
    // = 1, dy = 1 gives 135, facing 1 (right).
    const long bearing = ((std::lrint(degrees) % 360) + 360) % 360;
    if (bearing <= 45) {
        return 0;
    }
    if (bearing <= 135) {
        return 1;
    }
    if (bearing <= 225) {
        return 2;
    }
    if (bearing <= 315) {
        return 3;
    }
    return 0;
}

} // namespace formicor
