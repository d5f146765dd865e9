#pragma once

#include "core/world/geometry.h"

#include <array>
#include <cstdint>

namespace formicor::replay {

// The ground as a replay keeps it: per cell its kind (kFoodGround or
// kWeedGround) and amount, in grid order.
struct GroundGrids {
    std::array<uint8_t, kCellCount> &Kinds;
    std::array<uint8_t, kCellCount> &Amounts;
};

// A frame opens by letting the ground grow on cells drawn from the arena's
// random source, before any ant moves; that part depends only on the ground
// and the random state the frame before left. Applies it to ground with the
// random state randomState and returns the random state after the draws.
// The replay writes the ground of a frame as its difference from this
// forecast, so that only the cells the ants changed cost bytes.
uint64_t ForecastGroundGrowth(GroundGrids ground, uint64_t randomState);

} // namespace formicor::replay
