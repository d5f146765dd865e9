#include "ground_forecast.h"

#include "core/frame.h"
#include "core/world/ground_growth.h"
#include "core/world/ground_tile.h"
#include "core/world/random_source.h"
#include "core/world/world_state.h"
#include "core/world/wrapping_int.h"

#include <algorithm>

namespace formicor::replay {

namespace {

// The growth rule of a ground tile (ground_growth.h) on the plain grids; a
// full tile stays as it is. The outcome is selected, not branched to: which
// kind lies around and how much it holds are as good as random to the
// branch predictor.
void GrowCell(GroundGrids ground, int32_t x, int32_t y) {
    const auto cell = static_cast<size_t>(CellIndex(x, y));
    const int32_t value = ground.Amounts[cell];
    const uint8_t kind = ground.Kinds[cell];
    int32_t balance = 0;
    int32_t richest = 0;
    for (int32_t i = -1; i <= 1; ++i) {
        for (int32_t j = -1; j <= 1; ++j) {
            const auto near = static_cast<size_t>(CellIndex(WrapCoord(x + i), WrapCoord(y + j)));
            // 0 for a tile of the same kind, else all ones: the amount
            // counts for or against the cell by a mask, which the compiler
            // cannot turn back into a branch.
            const int32_t amount = ground.Amounts[near];
            const int32_t unlike = static_cast<int32_t>(ground.Kinds[near] == kind) - 1;
            balance += (amount ^ unlike) - unlike;
            richest = std::max(richest, amount & ~unlike);
        }
    }
    const bool full = value >= kMaxGroundAmount;
    const bool turns = !full && GroundTurns(value, balance);
    const int32_t grown = GrownAmount(value, richest);
    const uint8_t otherKind = kind == kFoodGround ? kWeedGround : kFoodGround;
    ground.Kinds[cell] = turns ? otherKind : kind;
    ground.Amounts[cell] = static_cast<uint8_t>(full ? value : (turns ? 1 : grown));
}

} // namespace

uint64_t ForecastGroundGrowth(GroundGrids ground, uint64_t randomState) {
    RandomSource random;
    random.SetState(randomState);
    for (int i = 0; i < kGroundSamples; ++i) {
        const auto x = static_cast<int32_t>(random.Random(kFieldSize));
        const auto y = static_cast<int32_t>(random.Random(kFieldSize));
        GrowCell(ground, x, y);
    }
    return random.State();
}

} // namespace formicor::replay
