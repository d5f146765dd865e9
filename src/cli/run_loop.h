#pragma once

#include "progress_line.h"
#include "run_options.h"
#include "run_output.h"

#include <cstdint>

namespace formicor::cli {

// How a run ended.
enum class RunEnd {
    Completed,
    // --strict: a plug-in file failed to load; no frame ran.
    LoadFailed,
    // --stop-on-fault: a plug-in fault ended the run.
    StoppedOnFault,
};

struct RunSummary {
    RunEnd end = RunEnd::Completed;
    uint64_t seed = 0;
    int32_t frames = 0;
    int32_t faults = 0;
    // The ant steps of all frames, as their reports count them.
    int64_t antSteps = 0;
    double seconds = 0;
};

// Where a run writes: standard output through the RunOutput, messages for the
// user on standard error.
struct RunStreams {
    RunOutput &output;
    std::FILE *messages;
    ProgressLine &progress;
    // Standard output shares the terminal with the progress line.
    bool outputOnTerminal = false;
};

// Loads the plug-in files into slots 0, 1, 2 ... (paths taken relative to the
// working folder), generates the arena and runs the frames, writing the log,
// the standings and the faults as the options ask. The arena, and with it
// every loaded library, is left to the system at exit: no library is unloaded.
RunSummary RunContest(const RunOptions &options, RunStreams streams);

} // namespace formicor::cli
