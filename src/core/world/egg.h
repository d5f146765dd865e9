#pragma once

#include "tile.h"

namespace formicor {

constexpr int32_t kEggCountdown = 13;

// An egg: counts down from 13 and hatches into an ant of its colony on its
// cell when the count reaches 0, if the cell lets it.
class TEgg : public TTeamTile {
  public:
    // Keeps 0.8 x energy, rounded halves to even.
    TEgg(Arena &arena, int32_t energy, TeamId team, const TCell &position);

    // The colony's colour, darker the younger the egg.
    TColor GetColor() override;
    // One countdown step; at 0 the egg expires and hatches or fails.
    void Step(const TCell &cell) override;

    TAntMemory Memory{};

  private:
    void Hatch();
};

} // namespace formicor
