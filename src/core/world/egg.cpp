/*
 * An egg keeps four fifths of the laying energy and counts down once per step. At zero it marks
 * itself expired and hatches. An empty cell gets a new ant of the egg's team that carries the
 * egg's memory. On an occupied cell the egg is lost, and an occupant of age 0 is removed as well.
 * Each outcome is logged and counted in the colony statistics.
 */
#include "egg.h"

#include "arena.h"
#include "core/ant/ant.h"
#include "geometry.h"
#include "rounding.h"
#include "teams.h"
#include "text_format.h"

#include <algorithm>

namespace formicor {

TEgg::TEgg(Arena &arena, int32_t energy, TeamId team, const TCell &position)
    : TTeamTile(arena, RoundHalfEven(static_cast<int64_t>(energy) * 4, 5), team) {
    Position = position;
    Value = kEggCountdown;
    Serial = arena.TakeSerial();
}

TColor TEgg::GetColor() {
    // An egg is drawn after its first step, so Value is 12..1; the clamp keeps
    // the intensity valid should a frame have ended before the egg pass.
    const int32_t ripeness = RoundHalfEven(static_cast<int64_t>(Value) * 255, 12);
    const int32_t intensity = std::clamp(255 - ripeness, 0, 255);
    const TeamColor &color = TeamColors[Team];
    return ScaleColor(color.Red, color.Green, color.Blue, intensity, arena_.ColorRng);
}

void TEgg::Step(const TCell &) {
    Value -= 1;
    if (Value != 0) {
        return;
    }
    // Expired is set before hatching, whatever the outcome, so the egg list's DeleteExpired drops
    // the egg.
    Expired = true;
    Hatch();
}

void TEgg::Hatch() {
    const TAnt *occupant = arena_.AntOn(Position);
    const std::string eggTeam = arena_.TeamName(Team);
    if (occupant == nullptr) {
        arena_.PlaceAnt(Position, std::make_unique<TAnt>(arena_, Energy, Team)).Memory = Memory;
        ++arena_.Statistics[Team].AntsBorn;
        arena_.Log.Append(
            FormatText("Egg at [%d,%d] of %s came out", {Position.X, Position.Y, eggTeam}));
        return;
    }
    const std::string antTeam = arena_.TeamName(occupant->Team);
    if (occupant->Age != 0) {
        arena_.Log.Append(FormatText(
            "Egg at [%d,%d] of %s didnt come out because of an ant of %s already in place",
            {Position.X, Position.Y, eggTeam, antTeam}));
        ++arena_.Statistics[Team].EggsLost;
        return;
    }
    arena_.Log.Append(FormatText("Egg at [%d,%d] of %s didnt come out because of an fresh ant "
                                 "of %s (killed) already in place",
                                 {Position.X, Position.Y, eggTeam, antTeam}));
    ++arena_.Statistics[Team].EggsLost;
    ++arena_.Statistics[occupant->Team].Killed;
    arena_.RemoveAnt(Position);
}

} // namespace formicor
