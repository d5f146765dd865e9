#pragma once

#include "colony_statistics.h"
#include "core/ant/ant.h"
#include "core/host/ai_slots.h"
#include "egg_list.h"
#include "event_log.h"
#include "geometry.h"
#include "ground_tile.h"
#include "random_source.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace formicor {

constexpr uint8_t kNoScent = FORMICOR_NO_SCENT;

// One scent byte per cell, in grid order.
using TScentGrid = std::array<uint8_t, kCellCount>;

// The whole state of one contest: the three grids, the frame counter, the
// eggs, the event log, the random source and the colonies' statistics. The
// grids change only through the functions below. The arena plays for the
// colonies in a set of slots that its owner loads and keeps (see Match): its
// ants call their plug-ins through them and its log names teams after them.
class Arena {
  public:
    // An arena that plays for no colony.
    explicit Arena(uint64_t seed = 0);
    // An arena whose teams are the colonies in colonies, which must outlive it.
    Arena(const TAISlots &colonies, uint64_t seed);
    Arena(const Arena &) = delete;
    Arena &operator=(const Arena &) = delete;

    int32_t StepCount = 0;
    TEggList EggList;
    EventLog Log;
    RandomSource Rng;
    // Per team, counted by the creatures as events happen; emptied by every
    // arena generation.
    TColonyStatistics Statistics{};

    // The slots of the colonies the arena plays for.
    const TAISlots &Colonies() const { return *colonies_; }
    // The colony name of a team, from its slot (also after it was emptied).
    std::string TeamName(TeamId team) const { return SlotName((*colonies_)[team]); }

    // The ground of a cell; every cell has one once the arena was generated.
    TGroundTile &GroundAt(const TCell &cell) { return *ground_[CellIndex(cell)]; }
    const TGroundTile &GroundAt(const TCell &cell) const { return *ground_[CellIndex(cell)]; }
    // The ground of a cell, or null before the arena was first generated.
    TGroundTile *GroundOn(const TCell &cell) { return ground_[CellIndex(cell)].get(); }
    // Puts ground into the cell; the tile it replaces is freed at once.
    void SetGround(const TCell &cell, std::unique_ptr<TGroundTile> ground) {
        ground_[CellIndex(cell)] = std::move(ground);
    }
    // Puts successor into the cell; the tile it replaces, which is being
    // stepped, lives on until FreeRetired.
    void ReplaceGround(const TCell &cell, std::unique_ptr<TGroundTile> successor);

    TAnt *AntOn(const TCell &cell) { return ants_[CellIndex(cell)].get(); }
    const TAnt *AntOn(const TCell &cell) const { return ants_[CellIndex(cell)].get(); }
    // Puts ant on the cell, freeing the ant that stood there.
    TAnt &PlaceAnt(const TCell &cell, std::unique_ptr<TAnt> ant) {
        std::unique_ptr<TAnt> &entry = ants_[CellIndex(cell)];
        entry = std::move(ant);
        return *entry;
    }
    // Moves the ant on from to the empty cell to.
    void MoveAnt(const TCell &from, const TCell &to) {
        ants_[CellIndex(to)] = std::move(ants_[CellIndex(from)]);
    }
    // Frees the ant on the cell, if any; it must not be the one being stepped.
    void RemoveAnt(const TCell &cell) { ants_[CellIndex(cell)].reset(); }
    // Frees every ant.
    void RemoveAnts() { ants_ = {}; }
    // Takes an ant that is being stepped off its cell at Position; it lives
    // on until FreeRetired. An ant no longer on its cell is left alone.
    void RetireAnt(TAnt &ant);
    // Calls visit(ant) for every ant, in grid order.
    template <typename Visit> void ForEachAnt(Visit &&visit) const {
        for (const std::unique_ptr<TAnt> &ant : ants_) {
            if (ant) {
                visit(static_cast<const TAnt &>(*ant));
            }
        }
    }
    template <typename Visit> void ForEachAnt(Visit &&visit) {
        for (const std::unique_ptr<TAnt> &ant : ants_) {
            if (ant) {
                visit(*ant);
            }
        }
    }

    uint8_t ScentAt(const TCell &cell) const { return scents_[CellIndex(cell)]; }
    void SetScent(const TCell &cell, uint8_t scent) { scents_[CellIndex(cell)] = scent; }
    // Every cell the same scent.
    void FillScent(uint8_t scent) { scents_.fill(scent); }
    const TScentGrid &Scents() const { return scents_; }

    // Frees the tiles retired during the step that just ended.
    void FreeRetired() { retired_.clear(); }

    // The serial of the next ant or egg the arena makes.
    uint64_t TakeSerial() { return ++serials_; }

  private:
    const TAISlots *colonies_;
    std::array<std::unique_ptr<TGroundTile>, kCellCount> ground_;
    std::array<std::unique_ptr<TAnt>, kCellCount> ants_;
    TScentGrid scents_{};
    std::vector<std::unique_ptr<TTile>> retired_;
    uint64_t serials_ = 0;
};

} // namespace formicor
