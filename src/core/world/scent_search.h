#pragma once

#include "geometry.h"

#include <array>
#include <cstdint>

namespace formicor {

// The steps from centre to the nearest cell whose scent byte is above
// FORMICOR_NO_SCENT on the wrapped field, 0..64; -1 when no cell has one.
int32_t NearestScent(const std::array<uint8_t, kCellCount> &scents, const TCell &centre);

} // namespace formicor
