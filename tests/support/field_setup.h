#pragma once

// Laying out a field by hand: ground tiles and ants put into an arena's
// cells, as a test needs them.
#include "core/world/arena.h"
#include "core/world/ground_tile.h"
#include "core/world/team_id.h"

#include <memory>

namespace formicor::test {

// A ground tile of Kind (TFood or TWeed) holding value at cell.
template <typename Kind> TGroundTile &LayGround(Arena &arena, const TCell &cell, int32_t value) {
    arena.SetGround(cell, std::make_unique<Kind>(arena, value));
    return arena.GroundAt(cell);
}

// Every cell of the field a ground tile of Kind holding value.
template <typename Kind> void CoverGround(Arena &arena, int32_t value) {
    for (int32_t index = 0; index < kCellCount; ++index) {
        arena.SetGround(CellAt(index), std::make_unique<Kind>(arena, value));
    }
}

// An ant standing at cell, past its first frame (Age 1, so not fresh).
inline TAnt &PlaceAnt(Arena &arena, const TCell &cell, TeamId team, int32_t energy = 1000,
                      uint8_t direction = 0) {
    TAnt &ant = arena.PlaceAnt(cell, std::make_unique<TAnt>(arena, energy, team));
    ant.Position = cell;
    ant.Direction = direction;
    ant.Age = 1;
    return ant;
}

} // namespace formicor::test
