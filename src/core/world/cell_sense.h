#pragma once

#include "geometry.h"

#include <array>
#include <cstdint>

namespace formicor {

constexpr int8_t kNoAntTeam = -1;

// What the sensing operations read of one cell, kept beside the tiles and
// ants so that a look at a cell reads four bytes and follows no pointer.
struct TCellSense {
    uint8_t Amount = 0;          // the ground's amount, 0..180
    uint8_t Food = 0;            // 1 for food, 0 for weed
    int8_t AntTeam = kNoAntTeam; // the team of the ant on the cell, or kNoAntTeam
    uint8_t Unused = 0;
};
static_assert(sizeof(TCellSense) == 4, "a cell's sense fits one word");

// One entry per cell, in grid order.
using TSenseGrid = std::array<TCellSense, kCellCount>;

} // namespace formicor
