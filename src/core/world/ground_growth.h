#pragma once

#include "ground_tile.h"
#include "rounding.h"

#include <algorithm>
#include <cstdint>

// The growth rule of a ground tile below the most a tile holds, from its
// neighbourhood of nine tiles (itself included): balance is the amounts of
// its own kind less those of the other, richest the largest amount of its
// own kind. Shared by the arena and by the replays' forecast of the ground.
namespace formicor {

// A tile of amount 0 that its neighbourhood outweighs turns into the other
// kind, with amount 1.
constexpr bool GroundTurns(int32_t amount, int32_t balance) {
    return amount == 0 && balance < 0;
}

// Otherwise it grows towards the richest tile of its kind, by at least 2, up
// to the most a tile holds.
constexpr int32_t GrownAmount(int32_t amount, int32_t richest) {
    const int32_t growth = std::max(2, RoundHalfEven(13 * (richest - amount), 20));
    return std::min(amount + growth, kMaxGroundAmount);
}

} // namespace formicor
