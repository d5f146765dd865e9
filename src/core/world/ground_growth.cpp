#include "ground_growth.h"

#include "arena.h"
#include "geometry.h"
#include "ground_tile.h"

#include <algorithm>
#include <memory>

namespace formicor {

namespace {

struct Neighbourhood {
    int32_t Balance = 0; // + same kind, - other kind
    int32_t Richest = 0; // largest Value of the same kind, self included
};

// Reads the sense grid rather than the eight neighbouring tiles, each a heap
// object of its own.
Neighbourhood Survey(const Arena &arena, const TCell &cell, GroundKind kind) {
    const bool food = kind == GroundKind::Food;
    Neighbourhood result;
    for (int32_t i = -1; i <= 1; ++i) {
        for (int32_t j = -1; j <= 1; ++j) {
            const TCellSense &tile =
                arena.SenseAt(CellIndex(WrapCoord(cell.X + i), WrapCoord(cell.Y + j)));
            if (tile.IsFood() == food) {
                result.Balance += tile.Amount;
                result.Richest = std::max<int32_t>(result.Richest, tile.Amount);
            } else {
                result.Balance -= tile.Amount;
            }
        }
    }
    return result;
}

} // namespace

void TGroundTile::Step(const TCell &cell) {
    if (Value >= kMaxGroundAmount) {
        return;
    }
    const Neighbourhood around = Survey(arena_, cell, Kind());
    if (GroundTurns(Value, around.Balance)) {
        Expired = true;
        std::unique_ptr<TGroundTile> successor;
        if (IsFood()) {
            successor = std::make_unique<TWeed>(arena_, 1);
        } else {
            successor = std::make_unique<TFood>(arena_, 1);
        }
        arena_.ReplaceGround(cell, std::move(successor));
        return;
    }
    SetAmount(GrownAmount(Value, around.Richest));
}

} // namespace formicor
