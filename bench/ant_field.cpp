/*
 * Builds benchmark fields and times their frames. AntField clears a generated arena's ants, puts
 * count team-0 ants on distinct random cells and loads the colony into slot 0. AntFrameSeconds
 * subtracts an ant-less frame's thread CPU time from a crowded one's.
 */
#include "ant_field.h"

#include "bench_colonies.h"
#include "core/world/arena.h"
#include "core/world/arena_generation.h"

#include <algorithm>

#include <time.h>

namespace formicor::bench {

std::unique_ptr<Match> AntField(const std::string &baseName, int count, int32_t energy) {
    auto match = std::make_unique<Match>(4);
    Arena *arena = &match->World;
    GenerateNew(*arena);
    arena->RemoveAnts();
    // A draw only counts when its cell is free, so occupied cells are drawn again; count must stay
    // below kCellCount for the loop to end.
    for (int placed = 0; placed < count;) {
        const TCell cell = CellAt(static_cast<int32_t>(arena->Rng.Random(kCellCount)));
        if (arena->AntOn(cell) == nullptr) {
            arena->PlaceAnt(cell, std::make_unique<TAnt>(*arena, energy, 0));
            ++placed;
        }
    }
    if (!LoadBenchColony(match->Slots[0], baseName)) {
        return nullptr;
    }
    return match;
}

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double AntFrameSeconds(Match &crowded, Match &empty, FrameReport &report) {
    const double start = ThreadSeconds();
    report = RunFrame(crowded.World);
    const double crowdedDone = ThreadSeconds();
    RunFrame(empty.World);
    const double emptyDone = ThreadSeconds();
    // Clamped at zero because noise can make the empty frame slower than the crowded one.
    return std::max(0.0, (crowdedDone - start) - (emptyDone - crowdedDone));
}

} // namespace formicor::bench
