#pragma once

#include "color.h"
#include "team_id.h"

#include <formicor/plugin_api.h>

#include <cstdint>

namespace formicor {

class Arena;

// The root of everything that stands on a cell. A tile never frees itself:
// one that must disappear marks itself Expired during its own Step and the
// pass that stepped it frees it.
class TTile {
  public:
    explicit TTile(Arena &arena) : arena_(arena) {}
    virtual ~TTile() = default;
    TTile(const TTile &) = delete;
    TTile &operator=(const TTile &) = delete;

    // The colour in which the field shows the tile. May draw random numbers.
    virtual TColor GetColor() = 0;
    // Advances the tile by one frame; cell is where the caller found it.
    virtual void Step(const TCell &cell) { (void)cell; }

    int32_t Value = 0;
    bool Expired = false;

  protected:
    Arena &arena_;
};

// The base of everything a team owns: ants and eggs.
class TTeamTile : public TTile {
  public:
    TTeamTile(Arena &arena, int32_t energy, TeamId team)
        : TTile(arena), Team(team), Energy(energy) {}

    TeamId Team = 0;
    int32_t Energy = 0;
    TCell Position{0, 0};
    // Its place in the order in which the arena made its ants and eggs: the
    // same in every run of the same contest, unlike its address.
    uint64_t Serial = 0;
};

} // namespace formicor
