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
    return RoundHalfEven(45, std::max(1, distance));
}

void LayGround(Arena &arena) {
    for (int32_t index = 0; index < kCellCount; ++index) {
        arena.GroundGrid[index].reset();
        if (arena.Rng.Random(5) >= 2) {
            arena.GroundGrid[index] = std::make_unique<TFood>(arena, -1);
        } else {
            arena.GroundGrid[index] = std::make_unique<TWeed>(arena, -1);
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
            std::unique_ptr<TGroundTile> &ground =
                arena.GroundGrid[CellIndex(WrapCoord(home.X + dx), WrapCoord(home.Y + dy))];
            if (!ground->IsFood()) {
                ground = std::make_unique<TFood>(arena, -1);
            }
            ground->ChangeAmount(PatchBonus(distance));
        }
    }
}

} // namespace

void GenerateNew(Arena &arena) {
    arena.StepCount = 0;
    arena.EggList.Clear();
    arena.Log.Clear();
    arena.Statistics = {};
    LayGround(arena);
    arena.AntGrid = {};
    arena.ScentGrid.fill(kNoScent);
    for (TeamId team = 0; team < kTeamCount; ++team) {
        if (arena.AISlots[team].IsLoaded()) {
            LayFoodPatch(arena, TeamHomes[team]);
        }
    }
    for (TeamId team = 0; team < kTeamCount; ++team) {
        if (arena.AISlots[team].IsLoaded()) {
            arena.AntGrid[CellIndex(TeamHomes[team])] =
                std::make_unique<TAnt>(arena, kFirstAntEnergy, team);
        }
    }
}

} // namespace formicor
