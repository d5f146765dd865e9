/*
 * Moves an ant one cell ahead and settles the cell's occupant: an empty cell is entered, a settled
 * ant of the same colony blocks, a fresh ant of any colony is killed, and any other ant is fought
 * by aggression times energy. Each outcome updates the arena's grid, the colonies' statistics and
 * the log.
 */
#include "ant.h"
#include "core/world/arena.h"
#include "core/world/geometry.h"
#include "core/world/text_format.h"
#include "core/world/wrapping_int.h"

namespace formicor {

void TAnt::MoveForward() {
    if (!TakeAction()) {
        return;
    }
    const TCell target = RelativeCell(0, 1);
    MoveTo(target.X, target.Y);
}

void TAnt::MoveTo(int32_t x, int32_t y) {
    const TCell target{x, y};
    const TAnt *occupant = arena_.AntOn(target);
    if (occupant == nullptr) {
        StepInto(x, y);
        return;
    }
    if (!occupant->IsFresh() && occupant->Team == Team) {
        return;
    }
    // Every case from here on logs a line naming both colonies.
    const std::string mover = arena_.TeamName(Team);
    const std::string defender = arena_.TeamName(occupant->Team);
    if (occupant->IsFresh()) {
        arena_.Log.Append(FormatText("Fresh ant of %s killed by an ant of %s at [%d,%d]",
                                     {defender, mover, x, y}));
        ++arena_.Statistics[occupant->Team].Killed;
        arena_.RemoveAnt(target);
        StepInto(x, y);
        return;
    }
    // For example, aggression 3 and energy 10 give 30, against 2 and 20 giving 40, so the mover
    // loses; 30 against 30 leaves both ants where they were.
    const int32_t attack = WrapMul(Aggression, Energy);
    const int32_t defence = WrapMul(occupant->Aggression, occupant->Energy);
    if (attack > defence) {
        arena_.Log.Append(FormatText("Ant of %s won fight against ant of %s (%d vs %d) at [%d,%d]",
                                     {mover, defender, attack, defence, x, y}));
        CountFight(Team, occupant->Team);
        arena_.RemoveAnt(target);
        StepInto(x, y);
    } else if (attack < defence) {
        arena_.Log.Append(FormatText("Ant of %s lost fight against ant of %s (%d vs %d) at [%d,%d]",
                                     {mover, defender, attack, defence, x, y}));
        CountFight(occupant->Team, Team);
        // The mover dies and the defender keeps its cell.
        arena_.RetireAnt(*this);
        Expired = true;
    } else {
        arena_.Log.Append(FormatText("No ants won a fight at [%d,%d] (%d(%s) vs %d(%s))",
                                     {x, y, attack, mover, defence, defender}));
    }
}

void TAnt::CountFight(TeamId winner, TeamId loser) {
    ++arena_.Statistics[winner].FightsWon;
    ++arena_.Statistics[loser].FightsLost;
    // A fight's loser also counts as killed, as a fresh ant does.
    ++arena_.Statistics[loser].Killed;
}

void TAnt::StepInto(int32_t x, int32_t y) {
    const TCell target{x, y};
    // This runs before Position changes, because the arena moves the ant from the cell that
    // Position still names.
    arena_.MoveAnt(Position, target);
    Position = target;
}

} // namespace formicor
