/*
 * Frees the arena's ants and eggs, then unloads the colony slots.
 */
#include "match.h"

namespace formicor {

Match::~Match() {
    World.RemoveAnts();
    World.EggList.Clear();
    UnloadSlots(Slots);
}

} // namespace formicor
