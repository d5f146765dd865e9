#pragma once

#include "cell_sense.h"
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
// grids change only through the functions below, which also keep the sense
// grid (what sensing reads of each cell) in step with the tiles and ants.
// The arena plays for the colonies in a set of slots that its owner loads and
// keeps (see Match): its ants call their plug-ins through them and its log
// names teams after them.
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
    // The random colours of drawing (a team whose table colour is black
    // gets a fresh one at every GetColor). A source of their own, kept out
    // of snapshots and replays, so that drawing the field never moves the
    // contest's sequence: a picture must not change the match.
    RandomSource ColorRng;
    // Per team, counted by the creatures as events happen; emptied by every
    // arena generation.
    TColonyStatistics Statistics{};
    // Per team: the frame at which the colony was disqualified for a fault
    // (0: never). Its ants no longer call their plug-in; emptied by every
    // arena generation.
    std::array<int32_t, kTeamCount> DisqualifiedAt{};

    // The slots of the colonies the arena plays for.
    const TAISlots &Colonies() const { return *colonies_; }
    // The colony name of a team, from its slot (also after it was emptied).
    std::string TeamName(TeamId team) const { return SlotName((*colonies_)[team]); }

    // The ground of a cell; every cell has one once the arena was generated.
    TGroundTile &GroundAt(const TCell &cell) { return *ground_[CellIndex(cell)]; }
    const TGroundTile &GroundAt(const TCell &cell) const { return *ground_[CellIndex(cell)]; }
    // The ground of a cell, or null before the arena was first generated.
    TGroundTile *GroundOn(const TCell &cell) { return ground_[CellIndex(cell)].get(); }
    const TGroundTile *GroundOn(const TCell &cell) const { return ground_[CellIndex(cell)].get(); }
    // Puts ground into the cell; the tile it replaces is freed at once.
    void SetGround(const TCell &cell, std::unique_ptr<TGroundTile> ground);
    // Puts successor into the cell; the tile it replaces, which is being
    // stepped, lives on until FreeRetired.
    void ReplaceGround(const TCell &cell, std::unique_ptr<TGroundTile> successor);

    TAnt *AntOn(const TCell &cell) { return ants_[CellIndex(cell)].get(); }
    const TAnt *AntOn(const TCell &cell) const { return ants_[CellIndex(cell)].get(); }
    // Puts ant on the cell, freeing the ant that stood there.
    TAnt &PlaceAnt(const TCell &cell, std::unique_ptr<TAnt> ant) {
        const int32_t index = CellIndex(cell);
        sense_[index].AntTeam = static_cast<int8_t>(ant->Team);
        MarkAnt(index);
        ants_[index] = std::move(ant);
        return *ants_[index];
    }
    // Moves the ant on from to the empty cell to.
    void MoveAnt(const TCell &from, const TCell &to) {
        const int32_t source = CellIndex(from);
        const int32_t target = CellIndex(to);
        sense_[target].AntTeam = sense_[source].AntTeam;
        sense_[source].AntTeam = kNoAntTeam;
        ClearAnt(source);
        MarkAnt(target);
        ants_[target] = std::move(ants_[source]);
    }
    // Frees the ant on the cell, if any; it must not be the one being stepped.
    void RemoveAnt(const TCell &cell) {
        const int32_t index = CellIndex(cell);
        sense_[index].AntTeam = kNoAntTeam;
        ClearAnt(index);
        ants_[index].reset();
    }
    // Frees every ant.
    void RemoveAnts();
    // The cells of column x that hold an ant: bit y for cell (x, y). The ant
    // pass visits these instead of testing every cell.
    uint64_t AntColumn(int32_t x) const { return antColumns_[x]; }
    // Takes an ant that is being stepped off its cell at Position; it lives
    // on until FreeRetired. An ant no longer on its cell is left alone.
    void RetireAnt(TAnt &ant);
    // Calls visit(index, ant) for every ant, with the grid index of its
    // cell, in grid order.
    template <typename Visit> void ForEachAntCell(Visit &&visit) const {
        ForEachMarkedCell(
            [&](int32_t index) { visit(index, static_cast<const TAnt &>(*ants_[index])); });
    }
    // Calls visit(ant) for every ant, in grid order.
    template <typename Visit> void ForEachAnt(Visit &&visit) const {
        ForEachAntCell([&](int32_t, const TAnt &ant) { visit(ant); });
    }
    template <typename Visit> void ForEachAnt(Visit &&visit) {
        ForEachMarkedCell([&](int32_t index) { visit(*ants_[index]); });
    }

    uint8_t ScentAt(const TCell &cell) const { return scents_[CellIndex(cell)]; }
    void SetScent(const TCell &cell, uint8_t scent) { scents_[CellIndex(cell)] = scent; }
    // Every cell the same scent.
    void FillScent(uint8_t scent) { scents_.fill(scent); }
    const TScentGrid &Scents() const { return scents_; }

    // What sensing reads of the cell with grid index index.
    const TCellSense &SenseAt(uint32_t index) const { return sense_[index]; }
    const TSenseGrid &Senses() const { return sense_; }

    // Frees the tiles retired during the step that just ended.
    void FreeRetired() { retired_.clear(); }

    // The serial of the next ant or egg the arena makes.
    uint64_t TakeSerial() { return ++serials_; }

  private:
    // Calls visit(index) for every cell marked as holding an ant, in grid
    // order; a column's marks are read as the walk reaches it.
    template <typename Visit> void ForEachMarkedCell(Visit &&visit) const {
        for (int32_t x = 0; x < kFieldSize; ++x) {
            for (uint64_t column = antColumns_[x]; column != 0; column &= column - 1) {
                visit(CellIndex(x, std::countr_zero(column)));
            }
        }
    }
    void MarkAnt(int32_t index) {
        antColumns_[index / kFieldSize] |= uint64_t{1} << (index % kFieldSize);
    }
    void ClearAnt(int32_t index) {
        antColumns_[index / kFieldSize] &= ~(uint64_t{1} << (index % kFieldSize));
    }

    const TAISlots *colonies_;
    std::array<std::unique_ptr<TGroundTile>, kCellCount> ground_;
    std::array<std::unique_ptr<TAnt>, kCellCount> ants_;
    TScentGrid scents_{};
    TSenseGrid sense_{};
    static_assert(kFieldSize == 64, "a column of cells fits one word");
    std::array<uint64_t, kFieldSize> antColumns_{};
    std::vector<std::unique_ptr<TTile>> retired_;
    uint64_t serials_ = 0;
};

} // namespace formicor
