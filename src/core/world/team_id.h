#pragma once

#include <cstdint>

namespace formicor {

// A colony's number, 0..11: the index of its slot, its colour and its home.
using TeamId = uint8_t;

constexpr int kTeamCount = 12;

} // namespace formicor
