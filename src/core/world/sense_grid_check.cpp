/*
 * Cross-checks the arena's per-cell sense grid against the ants and ground tiles it mirrors, cell
 * by cell in index order, and turns the first disagreement into a text. CheckSenseGrid ends the
 * process with that text.
 */
#include "sense_grid_check.h"

#include "arena.h"

#include <cstdio>
#include <cstdlib>

namespace formicor {

std::string SenseGridMismatch(const Arena &arena) {
    for (int32_t index = 0; index < kCellCount; ++index) {
        const TCell cell = CellAt(index);
        const TCellSense &sense = arena.SenseAt(index);
        const TAnt *ant = arena.AntOn(cell);
        const int32_t team = ant != nullptr ? ant->Team : kNoAntTeam;
        // The ant column holds one bit per row of column X, so for X=3, Y=5 this reads bit 5 of
        // column 3.
        const bool marked = ((arena.AntColumn(cell.X) >> cell.Y) & 1) != 0;
        std::string wrong;
        // The checks go from ant mark to ant team to ground, and only the first failing one is
        // reported for a cell.
        if (marked != (ant != nullptr)) {
            wrong = std::string(marked ? "an ant mark for no ant" : "no ant mark for an ant");
        } else if (sense.AntTeam != team) {
            wrong = "ant team " + std::to_string(sense.AntTeam) + " for " + std::to_string(team);
        } else if (const TGroundTile *ground = arena.GroundOn(cell)) {
            // Weed is expected to show a food look of -1, while food shows its Value.
            const int32_t foodLook = ground->IsFood() ? ground->Value : -1;
            if (sense.Amount != ground->Value || sense.FoodLook != foodLook) {
                wrong = "ground " + std::to_string(sense.Amount) +
                        (sense.IsFood() ? " food" : " weed") + " for " +
                        std::to_string(ground->Value) + (ground->IsFood() ? " food" : " weed");
            }
        }
        if (!wrong.empty()) {
            return "the sense grid holds " + wrong + " at (" + std::to_string(cell.X) + ", " +
                   std::to_string(cell.Y) + ")";
        }
    }
    // Empty means every cell agreed.
    return {};
}

void CheckSenseGrid(const Arena &arena) {
    const std::string mismatch = SenseGridMismatch(arena);
    if (!mismatch.empty()) {
        std::fprintf(stderr, "formicor: %s\n", mismatch.c_str());
        std::abort();
    }
}

} // namespace formicor
