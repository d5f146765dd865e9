/*
 * Resets an arena for a new game: counters, eggs, log and statistics are cleared, every cell gets
 * random food or weed, ants and scents are removed, and each loaded colony gets a food patch and
 * then a first ant at its home.
 */
#include "arena_generation.h"

#include "arena.h"
#include "rounding.h"
#include "teams.h"

#include <algorithm>
#include <cstdlib>

namespace formicor {

namespace {

constexpr int32_t kPatchReach = 10;
constexpr int32_t kPatchRadius = 13;
constexpr int32_t kFirstAntEnergy = 1000;

// 45 / max(1, d), rounded halves to even.
int32_t PatchBonus(int32_t distance) {
    // For example, d = 2 gives 22.5, rounded to 22, and d = 10 gives 4.5, rounded to 4; d = 0 and
    // d = 1 both give 45.
    return RoundHalfEven(45, std::max(1, distance));
}

void LayGround(Arena &arena) {
    for (int32_t index = 0; index < kCellCount; ++index) {
        const TCell cell = CellAt(index);
        arena.SetGround(cell, nullptr);
        // Random(5) gives 0..4, so about 3 in 5 cells start as food and 2 in 5 as weed; the amount
        // -1 makes each tile draw 60 + Random(20).
        if (arena.Rng.Random(5) >= 2) {
            arena.SetGround(cell, std::make_unique<TFood>(arena, -1));
        } else {
            arena.SetGround(cell, std::make_unique<TWeed>(arena, -1));
        }
    }
}

void LayFoodPatch(Arena &arena, const TCell &home) {
    for (int32_t dx = -kPatchReach; dx <= kPatchReach; ++dx) {
        for (int32_t dy = -kPatchReach; dy <= kPatchReach; ++dy) {
            const int32_t distance = std::abs(dx) + std::abs(dy);
            if (distance > kPatchRadius) {
                continue;
            }
            const TCell cell{WrapCoord(home.X + dx), WrapCoord(home.Y + dy)};
            // Weed inside the patch becomes food of a fresh random amount before the bonus is
            // added; overlapping patches add up, clamped at the most a tile holds.
            if (!arena.GroundAt(cell).IsFood()) {
                arena.SetGround(cell, std::make_unique<TFood>(arena, -1));
            }
            arena.GroundAt(cell).ChangeAmount(PatchBonus(distance));
        }
    }
}

} // namespace

void GenerateNew(Arena &arena) {
    arena.StepCount = 0;
    arena.EggList.Clear();
    arena.Log.Clear();
    arena.Statistics = {};
    arena.DisqualifiedAt = {};
    LayGround(arena);
    arena.RemoveAnts();
    arena.FillScent(kNoScent);
    for (TeamId team = 0; team < kTeamCount; ++team) {
        if (arena.Colonies()[team].IsLoaded()) {
            LayFoodPatch(arena, TeamHomes[team]);
        }
    }
    for (TeamId team = 0; team < kTeamCount; ++team) {
        if (arena.Colonies()[team].IsLoaded()) {
            arena.PlaceAnt(TeamHomes[team], std::make_unique<TAnt>(arena, kFirstAntEnergy, team));
        }
    }
}

} // namespace formicor
