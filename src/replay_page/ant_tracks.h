#pragma once

#include "core/world/world_state.h"

#include <cstdint>
#include <vector>

namespace formicor::page {

// A move code: the step from one frame's cell to the next as
// (dy + 1) * 3 + (dx + 1), 4 for staying; kGone for an ant no longer there.
constexpr uint8_t kGone = 9;

// How the ants of one frame follow from those of the frame before: for every
// ant tracked so far, in tracking order, its move code and the ant it became
// (null when gone); then the ants that arrived (hatched, or found nowhere
// near an ant of the frame before).
struct AntSteps {
    std::vector<uint8_t> Moves;
    std::vector<const AntState *> Became;
    std::vector<const AntState *> Arrivals;
};

// Follows ants from frame to frame, so that a page can tell one ant from
// another without the recording naming them: an ant is taken to be the ant
// of its colony that stood on its cell or a neighbouring one the frame
// before and was the same age or a frame younger. Every ant of a frame is
// accounted for exactly once, so the cells the moves lead to are the frame's
// ants whatever choice an ambiguous neighbourhood forces.
class AntTracks {
  public:
    // The steps from the ants tracked so far to ants (in cell order); the
    // tracked ants become those of this frame, survivors first, then the
    // arrivals.
    AntSteps Follow(const std::vector<AntState> &ants);

  private:
    struct Tracked {
        int32_t Cell;
        TeamId Team;
        int32_t Age;
    };

    std::vector<Tracked> tracked_;
};

} // namespace formicor::page
