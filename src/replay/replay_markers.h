#pragma once

#include "core/world/team_id.h"
#include "replay_reader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace formicor::replay {

// What a timeline marks and what a log view needs to show any frame: the
// frames where a colony died out or fights happened, and the log lines of
// the whole replay with where each frame's lines end.
struct ReplayOverview {
    std::vector<int32_t> Extinctions;
    // The colony that died out at Extinctions[i] (the first of them, when
    // several did in one frame).
    std::vector<TeamId> ExtinctTeams;
    std::vector<int32_t> Fights;
    std::vector<std::string> LogLines;
    // LogEnd[i]: the number of lines written up to frame FirstFrame + i.
    std::vector<size_t> LogEnd;
};

// Reads every frame's figures once. A damaged chunk throws FormatError.
ReplayOverview Survey(const ReplayReader &reader);

} // namespace formicor::replay
