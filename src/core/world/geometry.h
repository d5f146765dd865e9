#pragma once

#include "wrapping_int.h"

#include <formicor/plugin_api.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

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
// The cell of a grid index, 0..4095.
constexpr TCell CellAt(int32_t index) {
    return TCell{index / kFieldSize, index % kFieldSize};
}

// The non-negative remainder of a divided by 64.
constexpr int32_t WrapCoord(int32_t a) {
    return a & (kFieldSize - 1);
}

constexpr TCell AddWrapped(const TCell &a, const TCell &b) {
    return TCell{WrapCoord(WrapAdd(a.X, b.X)), WrapCoord(WrapAdd(a.Y, b.Y))};
}

// How (side, ahead) make each grid axis for a facing: dx = side * SideX +
// ahead * AheadX, and so for dy.
struct FacingTurn {
    int32_t SideX, AheadX, SideY, AheadY;
};
inline constexpr FacingTurn kFacingTurns[4] = {
    {1, 0, 0, -1}, // up
    {0, 1, 1, 0},  // right
    {-1, 0, 0, 1}, // down
    {0, -1, -1, 0} // left
};

// Turns an ant-relative (side, ahead) offset into a grid offset (dx, dy) for
// a facing of 0 up, 1 right, 2 down, 3 left; larger facings turn as mod 4.
// Multiplies by the facing's row rather than branching, since sensing asks
// for it on every look.
constexpr TCell RotateByDirection(int32_t side, int32_t ahead, uint8_t direction) {
    const FacingTurn &turn = kFacingTurns[direction % 4U];
    return TCell{WrapAdd(WrapMul(side, turn.SideX), WrapMul(ahead, turn.AheadX)),
                 WrapAdd(WrapMul(side, turn.SideY), WrapMul(ahead, turn.AheadY))};
}

// The index of the cell at (side, ahead) from cell, an ant facing direction,
// as CellIndex(AddWrapped(cell, RotateByDirection(side, ahead, direction))) for a
// cell on the field, in fewer steps: sensing asks it on every look. Both
// coordinates are added at once in the two halves of one 64-bit word (x low,
// y high, as TCell lies in memory), each offset reduced to 0..63 first so
// that neither half carries into the other.
struct FacingLanes {
    uint64_t Side, Ahead;
};
constexpr uint64_t PackLanes(int32_t x, int32_t y) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(y) & 63U) << 32U) |
           (static_cast<uint32_t>(x) & 63U);
}
inline constexpr FacingLanes kFacingLanes[4] = {
    {PackLanes(kFacingTurns[0].SideX, kFacingTurns[0].SideY),
     PackLanes(kFacingTurns[0].AheadX, kFacingTurns[0].AheadY)},
    {PackLanes(kFacingTurns[1].SideX, kFacingTurns[1].SideY),
     PackLanes(kFacingTurns[1].AheadX, kFacingTurns[1].AheadY)},
    {PackLanes(kFacingTurns[2].SideX, kFacingTurns[2].SideY),
     PackLanes(kFacingTurns[2].AheadX, kFacingTurns[2].AheadY)},
    {PackLanes(kFacingTurns[3].SideX, kFacingTurns[3].SideY),
     PackLanes(kFacingTurns[3].AheadX, kFacingTurns[3].AheadY)},
};
inline uint32_t RelativeIndexOnField(const TCell &cell, int32_t side, int32_t ahead,
                                     uint8_t direction) {
    static_assert(std::endian::native == std::endian::little && sizeof(TCell) == 8);
    const FacingLanes &lanes = kFacingLanes[direction % 4U];
    uint64_t at = 0;
    std::memcpy(&at, &cell, sizeof at);
    at += (static_cast<uint32_t>(side) & 63U) * lanes.Side +
          (static_cast<uint32_t>(ahead) & 63U) * lanes.Ahead;
    return ((static_cast<uint32_t>(at) & 63U) << 6U) | (static_cast<uint32_t>(at >> 32U) & 63U);
}

// The direction in which `to` lies from `from`, by the plain differences
// (the wrap is not taken into account); equal cells give 2 (down).
uint8_t DirectionToward(const TCell &from, const TCell &to);

// Orthogonal steps between two cells on the wrapped field, 0..64. Each axis
// difference is taken modulo 64 first, so points off the field measure as
// their wrapped cells.
// Steps between two coordinates along one axis of the wrapped field, 0..32.
constexpr int32_t AxisDistance(int32_t a, int32_t b) {
    const int32_t d = WrapCoord(WrapSub(a, b));
    return std::min(d, kFieldSize - d);
}
constexpr int32_t CellDistance(const TCell &a, const TCell &b) {
    return AxisDistance(a.X, b.X) + AxisDistance(a.Y, b.Y);
}

} // namespace formicor
