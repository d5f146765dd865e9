/*
 * Answers an ant's questions about scent, its home, directions and distances, reading the arena's
 * grids or measuring from the ant's Position.
 */
#include "ant.h"
#include "core/world/arena.h"
#include "core/world/geometry.h"
#include "core/world/scent_search.h"
#include "core/world/teams.h"

namespace formicor {

uint8_t TAnt::ScentAt(int32_t side, int32_t ahead) const {
    return arena_.Scents()[static_cast<size_t>(RelativeCellIndex(side, ahead))];
}

int32_t TAnt::NearestScentDistance() const {
    return NearestScent(arena_.Scents(), Position);
}

void TAnt::GetHome(TCell *home) const {
    *home = TeamHomes[Team];
}

uint8_t TAnt::DirectionOf(const TCell *point) const {
    return DirectionToward(Position, *point);
}

// Gives wrapped orthogonal steps, 0..64, so a point off the field measures as its wrapped cell.
int32_t TAnt::DistanceTo(const TCell *point) const {
    return CellDistance(*point, Position);
}

} // namespace formicor
