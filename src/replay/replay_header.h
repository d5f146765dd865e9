#pragma once

#include "core/frame.h"
#include "core/world/colony_statistics.h"
#include "core/world/team_id.h"
#include "slot_identity.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace formicor::replay {

// A plug-in file named for the contest and what became of it.
struct ReplayPlugin {
    TeamId Team = 0;
    std::string File;
    bool Loaded = false;
    std::string Name;
};

// What a replay says about its contest before the first frame.
struct ReplayHeader {
    uint64_t Seed = 0;
    std::vector<ReplayPlugin> Plugins;
    // Faults of plug-ins while they were loaded, in order.
    std::vector<std::string> LoadFaults;
    SlotIdentities Slots{};
};

// What one frame showed besides the world: the food figure, the colony
// totals and statistics on display (those of the last frame that completed),
// the fault that ended the frame early, if any, and the log lines the frame
// wrote.
struct FrameInfo {
    int32_t Frame = 0;
    int32_t Food = 0;
    TColonyTotals Totals{};
    TColonyStatistics Statistics{};
    std::optional<std::string> Fault;
    std::vector<std::string> Log;
};

} // namespace formicor::replay
