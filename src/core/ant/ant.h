#pragma once

#include "core/world/geometry.h"
#include "core/world/tile.h"

namespace formicor {

// Bits of TAnt::StepFlags, cleared at the start of every step.
constexpr uint8_t kAggressionChanged = 1U << 0U;
constexpr uint8_t kActionTaken = 1U << 1U;

// The creature a colony's plug-in drives, once per frame.
class TAnt final : public TTeamTile {
  public:
    // A fresh ant (Age 0) with Aggression 1 and a random Direction.
    TAnt(Arena &arena, int32_t energy, TeamId team);

    // The team colour at full intensity (team 11: random at every call).
    TColor GetColor() override;
    // Ages, calls the colony's plug-in, pays the upkeep and may die. A fault
    // inside the plug-in throws PluginFault before the upkeep.
    void Step(const TCell &cell) override;

    bool IsFresh() const { return Age == 0; }

    // Facing and self (the operations that touch only the ant).
    void FaceNorth() { Direction = 0; }
    void FaceEast() { Direction = 1; }
    void FaceSouth() { Direction = 2; }
    void FaceWest() { Direction = 3; }
    void SetDirection(uint8_t direction) { Direction = direction; }
    void TurnLeft() { Direction = static_cast<uint8_t>((Direction + 3) % 4); }
    void TurnRight() { Direction = static_cast<uint8_t>((Direction + 1) % 4); }
    uint8_t FaceHome();
    uint8_t GetDirection() const { return Direction; }
    void IncreaseAggression();
    void DecreaseAggression();
    int32_t GetAggression() const { return Aggression; }
    int32_t GetEnergy() const { return Energy; }
    void DropScent(uint8_t scent);
    void LogMessage(const uint8_t *text);

    // Moving and fighting.
    void MoveForward();

    // Foraging and egg laying.
    void EatFood(int32_t amount);
    void CutWeed(int32_t amount);
    void LayEgg(int32_t amount, const TAntMemory *memory);

    // Sensing, at (side, ahead) relative to the ant's facing. The looks at a
    // cell are defined in ant_looks.h.
    inline int32_t FoodAt(int32_t side, int32_t ahead) const;
    inline int32_t WeedAt(int32_t side, int32_t ahead) const;
    inline int32_t AntAt(int32_t side, int32_t ahead) const;
    inline int32_t AntAtReversed(int32_t ahead, int32_t side) const;
    inline int32_t WeedAtReversed(int32_t ahead, int32_t side) const;
    uint8_t ScentAt(int32_t side, int32_t ahead) const;
    int32_t NearestScentDistance() const;
    void GetHome(TCell *home) const;
    uint8_t DirectionOf(const TCell *point) const;
    int32_t DistanceTo(const TCell *point) const;

    int32_t Age = 0;
    int32_t KCount = 0;
    int32_t Aggression = 1;
    uint8_t Direction = 0;
    uint8_t StepFlags = 0;
    // The frame the ant last stepped in; kept before the memory, beside the
    // fields every step changes, so that the ant pass reads no further line.
    int32_t LastStep = 0;
    TAntMemory Memory{};

  private:
    void CallPlugin();
    bool TakeAction();
    TCell RelativeCell(int32_t side, int32_t ahead) const {
        return AddWrapped(Position, RotateByDirection(side, ahead, Direction));
    }
    // Position is on the field whenever the ant is stepped: the frame sets it
    // to the stepped cell, and moves wrap.
    uint32_t RelativeCellIndex(int32_t side, int32_t ahead) const {
        return RelativeIndexOnField(Position, side, ahead, Direction);
    }
    void MoveTo(int32_t x, int32_t y);
    void StepInto(int32_t x, int32_t y);
    // Counts a fight between two colonies: its loser's ant is dead.
    void CountFight(TeamId winner, TeamId loser);
};

} // namespace formicor
