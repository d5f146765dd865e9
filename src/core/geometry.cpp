/*
 * Does wrapped arithmetic on cells of the 64-wide field: adding offsets, turning an ant's relative
 * offset by its facing, finding the facing toward a point, and measuring the wrapped orthogonal
 * distance.
 */
#include "geometry.h"

#include "wrapping_int.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace formicor {

TCell AddWrapped(const TCell &a, const TCell &b) {
    return TCell{WrapCoord(WrapAdd(a.X, b.X)), WrapCoord(WrapAdd(a.Y, b.Y))};
}

TCell RotateByDirection(int32_t side, int32_t ahead, uint8_t direction) {
    switch (direction % 4) {
    case 0:
        // Facing up, ahead points toward smaller y, so (0, 1) becomes (0, -1).
        return TCell{side, WrapNeg(ahead)};
    case 1:
        return TCell{ahead, side};
    case 2:
        return TCell{WrapNeg(side), ahead};
    default:
        return TCell{WrapNeg(ahead), WrapNeg(side)};
    }
}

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
    const long bearing = ((std::lrint(degrees) % 360) + 360) % 360;
    // A bearing that lies exactly on a diagonal goes to the earlier facing: dx 1, dy -1 gives
    // atan2 -45 + 90 = 45, which is 0 (up).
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

namespace {
int32_t AxisDistance(int32_t a, int32_t b) {
    const int32_t d = WrapCoord(WrapSub(a, b));
    // d is 0..63; for example, d 60 gives min(60, 4), which is 4 steps across the wrap.
    return std::min(d, kFieldSize - d);
}
} // namespace

int32_t CellDistance(const TCell &a, const TCell &b) {
    return AxisDistance(a.X, b.X) + AxisDistance(a.Y, b.Y);
}

} // namespace formicor
