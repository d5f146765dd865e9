#include "ant.h"
#include "core/world/arena.h"
#include "core/world/geometry.h"
#include "core/world/ground_tile.h"
#include "core/world/scent_search.h"
#include "core/world/teams.h"

namespace formicor {

namespace {
int32_t AmountOfKind(const TGroundTile &tile, GroundKind kind) {
    return tile.Kind() == kind ? tile.Value : -1;
}
} // namespace

int32_t TAnt::FoodAt(int32_t side, int32_t ahead) const {
    return AmountOfKind(arena_.GroundAt(RelativeCell(side, ahead)), GroundKind::Food);
}

int32_t TAnt::WeedAt(int32_t side, int32_t ahead) const {
    return AmountOfKind(arena_.GroundAt(RelativeCell(side, ahead)), GroundKind::Weed);
}

int32_t TAnt::AntAt(int32_t side, int32_t ahead) const {
    const TAnt *other = arena_.AntOn(RelativeCell(side, ahead));
    if (other == nullptr) {
        return -1;
    }
    return other->Team == Team ? 0 : other->Team;
}

uint8_t TAnt::ScentAt(int32_t side, int32_t ahead) const {
    return arena_.ScentAt(RelativeCell(side, ahead));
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
