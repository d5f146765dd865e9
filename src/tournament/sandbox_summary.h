#pragma once

#include "results_db.h"
#include "sandbox_layers_in_force.h"

#include <array>
#include <string>
#include <vector>

namespace formicor::tournament {

// How the played matches (finished or failed) were sandboxed.
struct SandboxTally {
    int played = 0;
    int complete = 0;                                 // with every layer
    int unrecorded = 0;                               // whose layers are not known
    std::array<int, kSandboxLayers.size()> missing{}; // matches without each layer
};

SandboxTally TallySandbox(const std::vector<MatchRecord> &matches);

// One line for the summary: "Sandbox: all four layers in every match", or
// how many matches ran with all of them and how many lacked each layer.
// Empty when no match was played.
std::string SandboxLine(const SandboxTally &tally);

// The layers a played match lacked ("network, syscalls"); empty when it had
// all of them or they are not known.
std::string LayersLacked(const MatchRecord &match);

} // namespace formicor::tournament
