#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace formicor::tournament {

// A colony's count (ants and eggs) at a sampled frame.
struct PopulationSample {
    int32_t frame = 0;
    int32_t count = 0;
};

// What one slot's colony did in a match.
struct SlotResult {
    std::string name;
    int32_t count = 0;     // at the last frame
    int32_t energy = 0;    // at the last frame
    int32_t extinctAt = 0; // first sampled frame with nothing left; 0 while alive
    std::vector<PopulationSample> samples;
    // The faults the output names this slot's colony in.
    int faults = 0;
    // The frame at which the runner disqualified the colony for a fault (0:
    // it was not), and that fault's text.
    int32_t disqualifiedAt = 0;
    std::string fault;
};

// A match as the runner reported it. A failed match keeps its reason and,
// where the output names it, the slot whose colony caused it.
struct MatchOutcome {
    bool failed = false;
    std::string reason;
    std::optional<int> culpritSlot;
    uint64_t seed = 0;
    int32_t lastFrame = 0;
    std::vector<std::string> files; // as the runner printed them, slot order
    std::vector<SlotResult> slots;
    int faults = 0;
    // The text of the last fault line.
    std::string lastFault;
    // The sandbox layers the match ran under (see sandbox_layers_in_force.h);
    // unknown for output read back from a file and for results stored
    // before the layers were recorded.
    std::optional<std::vector<std::string>> sandboxLayers;
};

// Reads the runner's --json output. Unknown records and fields are ignored.
// A colony that did not load, or output without final standings, makes the
// match failed; standings marked final (the match process ended in a
// disqualified colony's call) are the last ones even before the last frame.
MatchOutcome ParseRunnerOutput(const std::string &jsonLines, int32_t expectedFrames);

// The slot named in a fault message such as "... (team 3) failed ...".
std::optional<int> SlotNamedIn(const std::string &message);

} // namespace formicor::tournament
