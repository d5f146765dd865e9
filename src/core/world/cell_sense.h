#pragma once

#include "geometry.h"

#include <array>
#include <cstdint>

namespace formicor {

constexpr int8_t kNoAntTeam = -1;

// What the sensing operations read of one cell, kept beside the tiles and
// ants so that a look at a cell reads four bytes and follows no pointer.
struct TCellSense {
    // What a look for food answers: the amount of food, or -1 for weed.
    int16_t FoodLook = -1;
    uint8_t Amount = 0;          // the ground's amount, 0..180
    int8_t AntTeam = kNoAntTeam; // the team of the ant on the cell, or kNoAntTeam

    bool IsFood() const { return FoodLook >= 0; }
    // What a look for weed answers: the amount of weed, or -1 for food.
    int32_t WeedLook() const { return Amount | ~(FoodLook >> 15); }
};
static_assert(sizeof(TCellSense) == 4, "a cell's sense fits one word");

// One entry per cell, in grid order.
using TSenseGrid = std::array<TCellSense, kCellCount>;

} // namespace formicor
