#pragma once

#include "ant.h"
#include "core/world/arena.h"

namespace formicor {

// The looks at a cell, compiled into whatever calls them: the operation
// table's entries for them take most of a match's calls into the program, and
// each is a read of the cell's sense entry.

inline int32_t TAnt::FoodAt(int32_t side, int32_t ahead) const {
    return arena_.SenseAt(RelativeCellIndex(side, ahead)).FoodLook;
}

inline int32_t TAnt::WeedAt(int32_t side, int32_t ahead) const {
    return arena_.SenseAt(RelativeCellIndex(side, ahead)).WeedLook();
}

inline int32_t TAnt::AntAt(int32_t side, int32_t ahead) const {
    // An empty cell's kNoAntTeam (-1) never equals a team and is the answer.
    const int32_t team = arena_.SenseAt(RelativeCellIndex(side, ahead)).AntTeam;
    return team == Team ? 0 : team;
}

inline int32_t TAnt::AntAtReversed(int32_t ahead, int32_t side) const {
    return AntAt(side, ahead);
}

inline int32_t TAnt::WeedAtReversed(int32_t ahead, int32_t side) const {
    return WeedAt(side, ahead);
}

} // namespace formicor
