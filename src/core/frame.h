#pragma once

#include "teams.h"

#include <array>
#include <cstdint>

namespace formicor {

class Arena;

// Per team: its ants that came out of their step alive plus its eggs left
// after pruning, and the sum of their energies.
struct ColonyTotal {
    int32_t Count = 0;
    int32_t EnergySum = 0;
};
using TColonyTotals = std::array<ColonyTotal, kTeamCount>;

// What a frame hands back to its caller.
struct FrameReport {
    int32_t StepCount = 0;
    // The food of the 69 sampled cells, not of the whole field.
    int32_t Food = 0;
    // The ants whose step the ant pass began.
    int32_t AntSteps = 0;
    TColonyTotals ColonyTotals{};
};

constexpr int kGroundSamples = 69;

// One frame: counter, ground sample, ant pass, egg pass, pruning and tally.
// A fault inside a plug-in throws PluginFault and ends the frame there; what
// the frame had changed stays changed.
FrameReport RunFrame(Arena &arena);

// The same, filling report as the frame goes: when a plug-in fault ends the
// frame, report still holds the frame counter and the food figure, which
// are complete before the first plug-in is called.
void RunFrame(Arena &arena, FrameReport &report);

} // namespace formicor
