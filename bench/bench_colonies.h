#pragma once

#include "core/host/ai_slots.h"

#include <string>

namespace formicor::bench {

// The file name of a benchmark colony (its base name plus the platform's
// library suffix) in the benchmarks' own colony folder.
std::string BenchColonyFile(const std::string &baseName);

// Loads the benchmark colony baseName into slot; false, with the loader's
// message on standard error, when it cannot be loaded.
bool LoadBenchColony(TAISlot &slot, const std::string &baseName);

} // namespace formicor::bench
