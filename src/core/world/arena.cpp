/*
 * Builds arenas and changes their ground and ants while keeping each cell's sense entry in step. A
 * ground tile is told which sense entry to keep up to date. A removed ant clears its cell's team
 * and its column bit. Tiles and ants taken out during a step go to the retired list rather than
 * being freed.
 */
#include "arena.h"

namespace formicor {

Arena::Arena(uint64_t seed) : Arena(NoColonies(), seed) {}

Arena::Arena(const TAISlots &colonies, uint64_t seed) : Rng(seed), colonies_(&colonies) {
    retired_.reserve(4);
}

void Arena::SetGround(const TCell &cell, std::unique_ptr<TGroundTile> ground) {
    const int32_t index = CellIndex(cell);
    if (ground != nullptr) {
        ground->FollowIn(&sense_[index]);
    } else {
        // With no tile, the cell senses no food: amount 0 and look -1.
        sense_[index].Amount = 0;
        sense_[index].FoodLook = -1;
    }
    ground_[index] = std::move(ground);
}

void Arena::ReplaceGround(const TCell &cell, std::unique_ptr<TGroundTile> successor) {
    const int32_t index = CellIndex(cell);
    std::unique_ptr<TGroundTile> &entry = ground_[index];
    // The old tile must stop writing the cell's sense entry before the successor takes it over, or
    // both would write it.
    entry->FollowIn(nullptr);
    retired_.push_back(std::move(entry));
    successor->FollowIn(&sense_[index]);
    entry = std::move(successor);
}

void Arena::RemoveAnts() {
    ants_ = {};
    antColumns_ = {};
    for (TCellSense &entry : sense_) {
        entry.AntTeam = kNoAntTeam;
    }
}

void Arena::RetireAnt(TAnt &ant) {
    const int32_t index = CellIndex(ant.Position);
    std::unique_ptr<TAnt> &entry = ants_[index];
    if (entry.get() == &ant) {
        sense_[index].AntTeam = kNoAntTeam;
        ClearAnt(index);
        retired_.push_back(std::move(entry));
    }
}

} // namespace formicor
