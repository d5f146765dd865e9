#pragma once

#include "core/world/world_state.h"
#include "replay/arena_recorder.h"

#include <cstdint>
#include <map>
#include <vector>

namespace formicor::test {

// A contest of the sample colonies recorded frame by frame, with the world
// of every frame kept beside the recording to compare with.
struct RecordedContest {
    std::vector<uint8_t> file;
    std::map<int32_t, WorldState> worlds;
};

RecordedContest RecordSampleContest(int32_t lastFrame, size_t memoryBound = 0);

} // namespace formicor::test
