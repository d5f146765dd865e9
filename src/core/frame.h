#pragma once

#include "core/world/teams.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace formicor {

class Arena;

// Per team: its ants that came out of their step alive plus its eggs left
// after pruning, and the sum of their energies.
struct ColonyTotal {
    int32_t Count = 0;
    int32_t EnergySum = 0;
};
using TColonyTotals = std::array<ColonyTotal, kTeamCount>;

// What a fault inside a plug-in call does to the frame.
enum class FaultRule {
    // The fault ends the frame; the colony is called again in the next.
    EndFrame,
    // The colony is disqualified: from then on its slot plays as an empty
    // one, except that no ant logs for it. The faulting ant's step ends at
    // the fault, and the frame goes on with the next ant.
    Disqualify,
};

// A colony put out of the contest for a fault, and the fault's message.
struct Disqualification {
    TeamId Team = 0;
    std::string Fault;
};

// What a frame hands back to its caller.
struct FrameReport {
    int32_t StepCount = 0;
    // The food of the 69 sampled cells, not of the whole field.
    int32_t Food = 0;
    // The ants whose step the ant pass began.
    int32_t AntSteps = 0;
    TColonyTotals ColonyTotals{};
    // Empty after a complete frame; else the message of the plug-in fault
    // that ended it.
    std::string Fault;
    // Under FaultRule::Disqualify: the colonies disqualified in this frame,
    // in the order of their faults.
    std::vector<Disqualification> Disqualified;

    bool Faulted() const { return !Fault.empty(); }
};

constexpr int kGroundSamples = 69;

// One frame: counter, ground sample, ant pass, egg pass, pruning and tally.
// A fault inside a plug-in ends the frame there and comes back in the
// report's Fault; what the frame had changed stays changed. The frame counter
// and the food figure are complete before the first plug-in is called, so a
// faulted frame's report still holds them; its totals are partial. Under
// FaultRule::Disqualify no fault ends the frame: the faulting colony is
// disqualified (arena.DisqualifiedAt) and one log line says so.
FrameReport RunFrame(Arena &arena, FaultRule rule = FaultRule::EndFrame);

} // namespace formicor
