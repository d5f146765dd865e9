#include "arena.h"

namespace formicor {

Arena::Arena(uint64_t seed) : Arena(NoColonies(), seed) {}

Arena::Arena(const TAISlots &colonies, uint64_t seed) : Rng(seed), colonies_(&colonies) {
    retired_.reserve(4);
}

void Arena::ReplaceGround(const TCell &cell, std::unique_ptr<TGroundTile> successor) {
    std::unique_ptr<TGroundTile> &entry = ground_[CellIndex(cell)];
    retired_.push_back(std::move(entry));
    entry = std::move(successor);
}

void Arena::RetireAnt(TAnt &ant) {
    std::unique_ptr<TAnt> &entry = ants_[CellIndex(ant.Position)];
    if (entry.get() == &ant) {
        retired_.push_back(std::move(entry));
    }
}

} // namespace formicor
