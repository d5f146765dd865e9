#pragma once

#include "progress_line.h"
#include "run_options.h"
#include "run_output.h"

#include "replay/replay_reader.h"

#include <cstdint>
#include <string>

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
    // Set when the recording could not be written.
    std::string recordError;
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

// A recorded frame that a run goes on from instead of a fresh arena.
struct ForkStart {
    const replay::ReplayHeader &header;
    const replay::ReplayFrame &frame;
};

// Loads the plug-in files into slots 0, 1, 2 ... (paths taken relative to the
// working folder), generates the arena (or, for a fork, puts the recorded
// frame into it) and runs the frames up to options.frames, writing the log,
// the standings and the faults as the options ask, and recording the contest
// when options.record names a file. The arena, and with it every loaded
// library, is left to the system at exit: no library is unloaded.
RunSummary RunContest(const RunOptions &options, RunStreams streams,
                      const ForkStart *fork = nullptr);

} // namespace formicor::cli
