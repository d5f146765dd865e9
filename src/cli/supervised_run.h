#pragma once

#include "run_options.h"
#include "run_printer.h"

#include <cstdint>

namespace formicor::cli {

// Runs the contest in a match process of its own and prints it with printer
// as the match tells it. When the match ends or stops answering before the
// run is over, every frame it told is kept, one line says where it was and
// why it ended, and the run ends as RunEnd::MatchEnded. The match is stopped
// as well when the output can no longer be written.
void RunSupervised(const RunOptions &options, uint64_t seed, RunPrinter &printer);

} // namespace formicor::cli
