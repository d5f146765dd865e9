#pragma once

#include <formicor/plugin_api.h>

#include <cstdint>

// The 64 x 64 field whose opposite edges join.
namespace formicor {

constexpr int32_t kFieldSize = FORMICOR_FIELD_SIZE;
constexpr int32_t kCellCount = kFieldSize * kFieldSize;

// Every grid is indexed column after column: x * 64 + y.
constexpr int32_t CellIndex(int32_t x, int32_t y) {
    return x * kFieldSize + y;
}
constexpr int32_t CellIndex(const TCell &cell) {
    return CellIndex(cell.X, cell.Y);
}

// The non-negative remainder of a divided by 64.
constexpr int32_t WrapCoord(int32_t a) {
    return a & (kFieldSize - 1);
}

TCell AddWrapped(const TCell &a, const TCell &b);

// Turns an ant-relative (side, ahead) offset into a grid offset (dx, dy) for
// a facing of 0 up, 1 right, 2 down, 3 left; larger facings turn as mod 4.
TCell RotateByDirection(int32_t side, int32_t ahead, uint8_t direction);

// The direction in which `to` lies from `from`, by the plain differences
// (the wrap is not taken into account); equal cells give 2 (down).
uint8_t DirectionToward(const TCell &from, const TCell &to);

// Orthogonal steps between two cells on the wrapped field, 0..64. Each axis
// difference is taken modulo 64 first, so points off the field measure as
// their wrapped cells.
int32_t CellDistance(const TCell &a, const TCell &b);

} // namespace formicor
