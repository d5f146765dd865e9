/*
 * Builds the timeline overview in one pass over every frame's figures. It gathers every log line
 * into one list with the list's size after each frame, marks frames whose log holds a fight line,
 * and marks frames where a loaded colony's ant count fell from above zero to zero.
 */
#include "replay_markers.h"

namespace formicor::replay {

namespace {

bool IsFightLine(const std::string &line) {
    return line.rfind("Ant of ", 0) == 0 && line.find(" fight against ") != std::string::npos;
}

bool IsDrawnFightLine(const std::string &line) {
    return line.rfind("No ants won a fight", 0) == 0;
}

} // namespace

ReplayOverview Survey(const ReplayReader &reader) {
    ReplayOverview overview;
    const SlotIdentities &slots = reader.Header().Slots;
    TColonyTotals before{};
    bool first = true;
    reader.ForEachFrameInfo([&](const FrameInfo &info) {
        bool fought = false;
        for (const std::string &line : info.Log) {
            fought = fought || IsFightLine(line) || IsDrawnFightLine(line);
            overview.LogLines.push_back(line);
        }
        overview.LogEnd.push_back(overview.LogLines.size());
        if (fought) {
            overview.Fights.push_back(info.Frame);
        }
        // The first frame has no frame before it to compare with, so no extinction can be marked
        // there.
        for (size_t team = 0; team < slots.size() && !first; ++team) {
            if (slots[team].Loaded && before[team].Count > 0 && info.Totals[team].Count == 0) {
                overview.Extinctions.push_back(info.Frame);
                overview.ExtinctTeams.push_back(static_cast<TeamId>(team));
                break;
            }
        }
        before = info.Totals;
        first = false;
    });
    return overview;
}

} // namespace formicor::replay
