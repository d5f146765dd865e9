#pragma once

#include "cell_sense.h"
#include "tile.h"

namespace formicor {

constexpr int32_t kMaxGroundAmount = FORMICOR_MAX_GROUND;

enum class GroundKind { Food, Weed };

// Food or weed, 0..180, filling every cell of the field.
class TGroundTile : public TTile {
  public:
    // An amount outside 0..180 (generation passes -1) gives 60 + Random(20).
    TGroundTile(Arena &arena, GroundKind kind, int32_t amount);

    // A plain field rather than a virtual call: sensing asks it very often.
    GroundKind Kind() const { return kind_; }
    bool IsFood() const { return kind_ == GroundKind::Food; }

    // Ground growth: grow toward the richest neighbour of the same kind, or,
    // when empty and outweighed by the other kind, turn into it.
    void Step(const TCell &cell) override;

    // Value + delta, clamped to 0..180: what does not fit is lost. The sum
    // is taken in 64 bits, so a huge delta cannot wrap round to the far end.
    void ChangeAmount(int32_t delta);
    // Value := amount (0..180). Every change of Value goes through here or
    // ChangeAmount, which keep the arena's sense grid in step.
    void SetAmount(int32_t amount) {
        Value = amount;
        sense_->Amount = static_cast<uint8_t>(amount);
        sense_->FoodLook = static_cast<int16_t>(IsFood() ? amount : -1);
    }

    // Makes entry, the sense of the cell the tile is put into, follow the
    // tile; null when the tile leaves the field.
    void FollowIn(TCellSense *entry);

  protected:
    TColor ShadeOf(int32_t red, int32_t green, int32_t blue);

  private:
    const GroundKind kind_;
    // The sense entry of the tile's cell, or detached_ while it is off the field.
    TCellSense *sense_ = &detached_;
    TCellSense detached_;
};

class TFood : public TGroundTile {
  public:
    TFood(Arena &arena, int32_t amount) : TGroundTile(arena, GroundKind::Food, amount) {}
    TColor GetColor() override { return ShadeOf(0, 255, 0); }
};

class TWeed : public TGroundTile {
  public:
    TWeed(Arena &arena, int32_t amount) : TGroundTile(arena, GroundKind::Weed, amount) {}
    TColor GetColor() override { return ShadeOf(210, 210, 210); }
};

} // namespace formicor
