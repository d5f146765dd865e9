#pragma once

#include "run_options.h"
#include "run_report.h"

#include "replay/replay_reader.h"

#include <cstdint>

namespace formicor::cli {

// A recorded frame that a run goes on from instead of a fresh arena.
struct ForkStart {
    replay::ReplayReader &reader;
    int32_t frame;
};

// Loads the plug-in files into slots 0, 1, 2 ... (paths taken relative to the
// working folder), generates the arena from seed (or, for a fork, puts the
// recorded frame into it) and runs the frames up to options.frames, telling
// the report the log, the standings, the faults and, when options.record
// names a file, the recording, as the options ask. A fork whose frame cannot
// be restored (see ForkStartFrame) ends as RunEnd::ForkRefused before the
// run begins. The arena, and with it
// every loaded library, is left to the system at exit: no library is
// unloaded.
void RunContest(const RunOptions &options, RunReport &report, uint64_t seed,
                const ForkStart *fork = nullptr);

} // namespace formicor::cli
