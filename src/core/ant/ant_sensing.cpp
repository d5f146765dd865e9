#include "ant.h"
#include "core/world/arena.h"
#include "core/world/geometry.h"
#include "core/world/scent_search.h"
#include "core/world/teams.h"

namespace formicor {

int32_t TAnt::FoodAt(int32_t side, int32_t ahead) const {
    // -1 for weed without a branch: the amount or'ed with all ones.
    const TCellSense &cell = arena_.SenseAt(RelativeCellIndex(side, ahead));
    return static_cast<int32_t>(cell.Amount) | -static_cast<int32_t>(cell.Food ^ 1U);
}

int32_t TAnt::WeedAt(int32_t side, int32_t ahead) const {
    const TCellSense &cell = arena_.SenseAt(RelativeCellIndex(side, ahead));
    return static_cast<int32_t>(cell.Amount) | -static_cast<int32_t>(cell.Food);
}

int32_t TAnt::AntAt(int32_t side, int32_t ahead) const {
    // An empty cell's kNoAntTeam (-1) never equals a team and is the answer.
    const int32_t team = arena_.SenseAt(RelativeCellIndex(side, ahead)).AntTeam;
    return team == Team ? 0 : team;
}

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

int32_t TAnt::DistanceTo(const TCell *point) const {
    return CellDistance(*point, Position);
}

} // namespace formicor
