#pragma once

#include "core/frame.h"
#include "core/match.h"

#include <cstdint>
#include <memory>
#include <string>

namespace formicor::bench {

// A generated field whose team 0 runs the benchmark colony baseName, with
// count of its ants, each of energy, placed directly on distinct cells;
// nullptr when the colony cannot be loaded.
std::unique_ptr<Match> AntField(const std::string &baseName, int count, int32_t energy);

// The CPU time of the calling thread, so that time the machine gives to
// other work does not count.
double ThreadSeconds();

// Runs a frame of crowded and one of empty (the same field without the
// ants), and returns the thread's CPU time of the first less that of the
// second: what the ants' steps cost. report is the crowded frame's.
double AntFrameSeconds(Match &crowded, Match &empty, FrameReport &report);

} // namespace formicor::bench
