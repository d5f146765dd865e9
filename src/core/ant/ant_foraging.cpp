/*
 * Carries out the ant's foraging on its own cell: eating or dropping food, cutting weed and laying
 * eggs. Each operation claims the step's one action through TakeAction. Each gives up with no
 * effect when the cell is of the wrong kind or an action was already taken.
 */
#include "ant.h"
#include "core/world/arena.h"
#include "core/world/egg.h"
#include "core/world/geometry.h"
#include "core/world/ground_tile.h"
#include "core/world/text_format.h"
#include "core/world/wrapping_int.h"

#include <algorithm>

namespace formicor {

namespace {
constexpr int32_t kMinEggEnergy = 200;
constexpr int32_t kMaxEggInvestment = 200;
} // namespace

void TAnt::EatFood(int32_t amount) {
    TGroundTile &ground = arena_.GroundAt(Position);
    // The cell test comes first, so an ant that is not on food keeps its action.
    if (!ground.IsFood() || !TakeAction()) {
        return;
    }
    // A negative amount drops food: with amount -50 and energy 30, 30 goes to the ground.
    if (amount < 0) {
        const int32_t dropped = std::min(WrapNeg(amount), Energy);
        Energy = WrapSub(Energy, dropped);
        ground.ChangeAmount(dropped);
    } else {
        // Eating is capped by what lies on the cell: asking 100 of a cell holding 40 gives 40.
        const int32_t eaten = std::min(amount, ground.Value);
        Energy = WrapAdd(Energy, eaten);
        ground.ChangeAmount(WrapNeg(eaten));
    }
}

void TAnt::CutWeed(int32_t amount) {
    TGroundTile &ground = arena_.GroundAt(Position);
    if (ground.IsFood() || !TakeAction()) {
        return;
    }
    // An amount of zero or less still uses up the action but only logs a line.
    if (amount <= 0) {
        arena_.Log.Append(FormatText("%s's AI is more stupid than stupid and tried to PLANT weed.",
                                     {arena_.TeamName(Team)}));
        return;
    }
    ground.ChangeAmount(WrapNeg(amount));
}

void TAnt::LayEgg(int32_t amount, const TAntMemory *memory) {
    // The block is the plug-in's: it is copied as the operation is entered.
    const TAntMemory block = *memory;
    if ((StepFlags & kActionTaken) != 0 || Energy < kMinEggEnergy) {
        return;
    }
    TakeAction();
    // The investment is the least of 200, amount and energy: amount 500 with energy 350 puts 200
    // into the egg.
    const int32_t invested = std::min(kMaxEggInvestment, std::min(amount, Energy));
    auto egg = std::make_unique<TEgg>(arena_, invested, Team, Position);
    // The egg gets the copy taken on entry, not the plug-in's block.
    egg->Memory = block;
    arena_.EggList.Add(std::move(egg));
    Energy = WrapSub(Energy, amount);
}

} // namespace formicor
