/*
 * Turns a benchmark colony's base name into its platform library file and loads it from the
 * benchmark colony folder, printing any load failure to standard error.
 */
#include "bench_colonies.h"

#include <iostream>

namespace formicor::bench {

std::string BenchColonyFile(const std::string &baseName) {
#ifdef _WIN32
    return baseName + ".dll";
#else
    return baseName + ".so";
#endif
}

bool LoadBenchColony(TAISlot &slot, const std::string &baseName) {
    const LoadResult result = LoadAI(slot, FORMICOR_BENCH_COLONY_DIR, BenchColonyFile(baseName));
    if (result.Outcome != LoadOutcome::Loaded) {
        std::cerr << result.Message << '\n';
    }
    return result.Outcome == LoadOutcome::Loaded;
}

} // namespace formicor::bench
