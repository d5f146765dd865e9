#pragma once

#include "teams.h"

#include <array>
#include <cstdint>

namespace formicor {

// What happened to one colony since the arena was generated: the events that
// explain how its numbers rose and fell.
struct ColonyStatistics {
    // Eggs that hatched into an ant.
    int32_t AntsBorn = 0;
    // Eggs that could not hatch because their cell was taken.
    int32_t EggsLost = 0;
    // Ants whose energy ran out in their upkeep.
    int32_t Starved = 0;
    // Ants killed by another ant or a hatching egg: losers of fights and
    // fresh ants that were moved or hatched onto.
    int32_t Killed = 0;
    // Fights between ants of two colonies, counted for the winner and the
    // loser (as mover or defender); a draw counts for neither.
    int32_t FightsWon = 0;
    int32_t FightsLost = 0;
};

using TColonyStatistics = std::array<ColonyStatistics, kTeamCount>;

} // namespace formicor
