#include "ant.h"
#include "arena.h"
#include "geometry.h"
#include "ground_tile.h"
#include "teams.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace formicor {

namespace {
int32_t AmountOfKind(const TGroundTile &tile, GroundKind kind) {
    return tile.Kind() == kind ? tile.Value : -1;
}

constexpr int32_t kHalfField = kFieldSize / 2;

bool IsScented(const std::array<uint8_t, kCellCount> &scents, int32_t x, int32_t y) {
    return scents[CellIndex(WrapCoord(x), WrapCoord(y))] > FORMICOR_NO_SCENT;
}

// Whether a scent lies at exactly `distance` steps from centre on the wrapped
// field. Column offsets -31..32 and row offsets +-r (one cell for r = 0 and
// r = 32) visit every cell of the ring once, so searching ring after ring
// finds the same distance as measuring every cell, usually far sooner.
bool ScentOnRing(const std::array<uint8_t, kCellCount> &scents, const TCell &centre,
                 int32_t distance) {
    const int32_t reach = std::min(distance, kHalfField);
    for (int32_t dx = -std::min(reach, kHalfField - 1); dx <= reach; ++dx) {
        const int32_t dy = distance - std::abs(dx);
        if (dy > kHalfField) {
            continue;
        }
        if (IsScented(scents, centre.X + dx, centre.Y + dy)) {
            return true;
        }
        if (dy != 0 && dy != kHalfField && IsScented(scents, centre.X + dx, centre.Y - dy)) {
            return true;
        }
    }
    return false;
}
} // namespace

int32_t TAnt::FoodAt(int32_t side, int32_t ahead) const {
    return AmountOfKind(*arena_.GroundGrid[CellIndex(RelativeCell(side, ahead))], GroundKind::Food);
}

int32_t TAnt::WeedAt(int32_t side, int32_t ahead) const {
    return AmountOfKind(*arena_.GroundGrid[CellIndex(RelativeCell(side, ahead))], GroundKind::Weed);
}

int32_t TAnt::AntAt(int32_t side, int32_t ahead) const {
    const TAnt *other = arena_.AntGrid[CellIndex(RelativeCell(side, ahead))].get();
    if (other == nullptr) {
        return -1;
    }
    return other->Team == Team ? 0 : other->Team;
}

uint8_t TAnt::ScentAt(int32_t side, int32_t ahead) const {
    return arena_.ScentGrid[CellIndex(RelativeCell(side, ahead))];
}

int32_t TAnt::NearestScentDistance() const {
    for (int32_t distance = 0; distance <= kFieldSize; ++distance) {
        if (ScentOnRing(arena_.ScentGrid, Position, distance)) {
            return distance;
        }
    }
    return -1;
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
