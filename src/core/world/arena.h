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

// The whole state of one contest: the three grids, the frame counter, the
// eggs, the colony slots, the event log, the random source and the colonies'
// statistics.
class Arena {
  public:
    explicit Arena(uint64_t seed = 0);
    ~Arena();
    Arena(const Arena &) = delete;
    Arena &operator=(const Arena &) = delete;

    std::array<std::unique_ptr<TGroundTile>, kCellCount> GroundGrid;
    std::array<std::unique_ptr<TAnt>, kCellCount> AntGrid;
    std::array<uint8_t, kCellCount> ScentGrid{};
    int32_t StepCount = 0;
    TEggList EggList;
    TAISlots AISlots;
    EventLog Log;
    RandomSource Rng;
    // Per team, counted by the creatures as events happen; emptied by every
    // arena generation.
    TColonyStatistics Statistics{};

    // The colony name of a team, from its slot (also after it was emptied).
    std::string TeamName(TeamId team) const;

    TGroundTile &GroundAt(const TCell &cell) { return *GroundGrid[CellIndex(cell)]; }
    TAnt *AntOn(const TCell &cell) { return AntGrid[CellIndex(cell)].get(); }

    // Puts successor into the cell; the tile it replaces, which is being
    // stepped, lives on until FreeRetired.
    void ReplaceGround(const TCell &cell, std::unique_ptr<TGroundTile> successor);
    // Takes an ant that is being stepped off its cell at Position; it lives
    // on until FreeRetired. An ant no longer on its cell is left alone.
    void RetireAnt(TAnt &ant);
    // Frees the tiles retired during the step that just ended.
    void FreeRetired() { retired_.clear(); }

  private:
    std::vector<std::unique_ptr<TTile>> retired_;
};

} // namespace formicor
