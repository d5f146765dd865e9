/*
 * Matches each frame's ants to the ants tracked from the frame before by searching the nine cells
 * around each tracked ant's last cell. Follow maps the new frame's cells to ants, lets tracked
 * ants claim candidates in tracking order, then appends the unclaimed ants as arrivals and
 * replaces tracked_, so each call builds on the one before.
 */
#include "ant_tracks.h"

#include "core/world/geometry.h"

#include <array>

namespace formicor::page {

namespace {

constexpr int32_t kNoAnt = -1;
constexpr uint8_t kStay = 4;

// The moves in the order they are tried: staying first, then the eight
// neighbours.
constexpr std::array<uint8_t, 9> kMoveOrder = {kStay, 0, 1, 2, 3, 5, 6, 7, 8};

// Turns a move code back into a wrapped cell: move 5 gives offset {5 % 3 - 1, 5 / 3 - 1} = {1, 0},
// and move 4 gives {0, 0}.
int32_t MovedCell(int32_t cell, uint8_t move) {
    const TCell from = CellAt(cell);
    const TCell offset{move % 3 - 1, move / 3 - 1};
    return CellIndex(AddWrapped(from, offset));
}

} // namespace

AntSteps AntTracks::Follow(const std::vector<AntState> &ants) {
    std::array<int32_t, kCellCount> antOnCell;
    antOnCell.fill(kNoAnt);
    for (size_t i = 0; i < ants.size(); ++i) {
        antOnCell[static_cast<size_t>(ants[i].Cell)] = static_cast<int32_t>(i);
    }
    std::vector<bool> taken(ants.size(), false);
    AntSteps steps;
    steps.Moves.reserve(tracked_.size());
    steps.Became.reserve(tracked_.size());
    std::vector<Tracked> next;
    next.reserve(ants.size());
    for (const Tracked &ant : tracked_) {
        uint8_t found = kGone;
        const AntState *became = nullptr;
        for (const uint8_t move : kMoveOrder) {
            const int32_t index = antOnCell[static_cast<size_t>(MovedCell(ant.Cell, move))];
            // A claimed ant is skipped, so an earlier tracked ant keeps a candidate that a later
            // one would also fit.
            if (index == kNoAnt || taken[static_cast<size_t>(index)]) {
                continue;
            }
            const AntState &candidate = ants[static_cast<size_t>(index)];
            // The age is widened to 64 bits so that adding one frame cannot overflow.
            const bool sameAnt =
                candidate.Team == ant.Team &&
                (candidate.Age == ant.Age || candidate.Age == static_cast<int64_t>(ant.Age) + 1);
            if (sameAnt) {
                taken[static_cast<size_t>(index)] = true;
                next.push_back({candidate.Cell, candidate.Team, candidate.Age});
                found = move;
                became = &candidate;
                break;
            }
        }
        steps.Moves.push_back(found);
        steps.Became.push_back(became);
    }
    // Ants that no tracked ant claimed become arrivals and are tracked after all survivors.
    for (size_t i = 0; i < ants.size(); ++i) {
        if (!taken[i]) {
            steps.Arrivals.push_back(&ants[i]);
            next.push_back({ants[i].Cell, ants[i].Team, ants[i].Age});
        }
    }
    tracked_ = std::move(next);
    return steps;
}

} // namespace formicor::page
