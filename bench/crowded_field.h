#pragma once

#include "core/world/arena.h"

namespace formicor::bench {

struct Crowd {
    int Ants = 0;
    int Eggs = 0;
    int Scents = 0;
};

// Adds ants of every team (team 11 included, whose colours are random) on
// empty cells, eggs of every age and scent letters at random cells of an
// arena whose ground is already generated. Draws from the arena's source.
void AddCrowd(Arena &arena, const Crowd &crowd);

// The number of ants on the field.
int CountAnts(const Arena &arena);

} // namespace formicor::bench
