#pragma once

#include "core/world/world_state.h"
#include "replay_header.h"

namespace formicor::replay {

// The figures on display at the arena a contest started from, before any
// frame completed: the recorded totals, or, when the recording holds none,
// its ants and eggs counted as a frame would count them.
TColonyTotals StartingTotals(const FrameInfo &info, const WorldState &world);

} // namespace formicor::replay
