/*
 * A ground tile takes an amount in range or a random starting one, and routes every change through
 * SetAmount so that its cell's sense entry stays current.
 */
#include "ground_tile.h"

#include "arena.h"
#include "rounding.h"

#include <algorithm>

namespace formicor {

TGroundTile::TGroundTile(Arena &arena, GroundKind kind, int32_t amount)
    : TTile(arena), kind_(kind) {
    if (amount >= 0 && amount <= kMaxGroundAmount) {
        Value = amount;
    } else {
        Value = 60 + static_cast<int32_t>(arena.Rng.Random(20));
    }
}

void TGroundTile::ChangeAmount(int32_t delta) {
    const int64_t sum = static_cast<int64_t>(Value) + delta;
    SetAmount(static_cast<int32_t>(std::clamp<int64_t>(sum, 0, kMaxGroundAmount)));
}

void TGroundTile::FollowIn(TCellSense *entry) {
    // The new entry gets the current amount at once through SetAmount.
    sense_ = entry != nullptr ? entry : &detached_;
    SetAmount(Value);
}

TColor TGroundTile::ShadeOf(int32_t red, int32_t green, int32_t blue) {
    // Amount 180 gives full intensity 255; amount 90 gives 127.5, rounded to 128.
    const int32_t intensity = RoundHalfEven(static_cast<int64_t>(Value) * 255, kMaxGroundAmount);
    return ScaleColor(red, green, blue, intensity, arena_.ColorRng);
}

} // namespace formicor
