#pragma once

#include "core/host/ai_slots.h"
#include "core/world/arena.h"

#include <cstdint>

namespace formicor {

// One contest as a host runs it: the colony slots and the arena whose teams
// they are. When the match ends, the arena's ants and eggs go first, then the
// slots are emptied.
class Match {
  public:
    explicit Match(uint64_t seed = 0) : World(Slots, seed) {}
    ~Match();
    Match(const Match &) = delete;
    Match &operator=(const Match &) = delete;

    TAISlots Slots{};
    Arena World;
};

} // namespace formicor
