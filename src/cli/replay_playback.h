#pragma once

#include "run_options.h"
#include "run_output.h"

#include "replay/replay_reader.h"

#include <cstdio>

namespace formicor::cli {

// Prints a recorded contest as the live run printed it with the same output
// options, loading no plug-in. Plug-in faults go to messages as they did.
// A damaged part of the file throws FormatError.
void PlayReplay(const RunOptions &options, const replay::ReplayReader &reader, RunOutput &output,
                std::FILE *messages);

} // namespace formicor::cli
