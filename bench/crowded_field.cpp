/*
 * Scatters ants, eggs and scent letters over an arena, drawing every cell, team, egg value and
 * letter from the arena's own random source.
 */
#include "crowded_field.h"

#include "core/world/teams.h"

#include <algorithm>
#include <memory>

namespace formicor::bench {

namespace {

TCell RandomCell(Arena &arena) {
    const auto x = static_cast<int32_t>(arena.Rng.Random(kFieldSize));
    const auto y = static_cast<int32_t>(arena.Rng.Random(kFieldSize));
    return {x, y};
}

uint8_t RandomTeam(Arena &arena) {
    return static_cast<uint8_t>(arena.Rng.Random(kTeamCount));
}

void AddAnts(Arena &arena, int count) {
    // Only draws on free cells count, so the loop retries; asking for more ants than free cells
    // would never end.
    for (int placed = 0; placed < count;) {
        const TCell cell = RandomCell(arena);
        if (arena.AntOn(cell) == nullptr) {
            arena.PlaceAnt(cell, std::make_unique<TAnt>(arena, 300, RandomTeam(arena)));
            ++placed;
        }
    }
}

// Eggs are not checked against occupied cells, so several may share a cell or lie under an ant.
void AddEggs(Arena &arena, int count) {
    for (int i = 0; i < count; ++i) {
        auto egg = std::make_unique<TEgg>(arena, 250, RandomTeam(arena), RandomCell(arena));
        egg->Value = 1 + static_cast<int32_t>(arena.Rng.Random(12));
        arena.EggList.Add(std::move(egg));
    }
}

void AddScents(Arena &arena, int count) {
    for (int i = 0; i < count; ++i) {
        // 'A' plus a draw below 26 keeps every letter within 'A' to 'Z'.
        const auto letter = static_cast<uint8_t>('A' + arena.Rng.Random(26));
        arena.SetScent(RandomCell(arena), letter);
    }
}

} // namespace

// Ants, eggs and scents draw from the same source in this order, so reordering the calls moves
// every placement after the first changed one.
void AddCrowd(Arena &arena, const Crowd &crowd) {
    AddAnts(arena, crowd.Ants);
    AddEggs(arena, crowd.Eggs);
    AddScents(arena, crowd.Scents);
}

int CountAnts(const Arena &arena) {
    int count = 0;
    arena.ForEachAnt([&](const TAnt &) { ++count; });
    return count;
}

} // namespace formicor::bench
