/*
 * Holds the core of an ant: its construction, its colour, the per-frame step that runs its
 * colony's plug-in, and the operations the plug-in calls back into that touch only the ant. Step
 * hands control to the plug-in's ExecAI through the ant API table, inside scopes that name the
 * stepped ant and the call site. The operations called from there share StepFlags, which Step
 * clears, so a step allows at most one action and one aggression change. A fault inside the
 * plug-in becomes a PluginFault naming the team, the frame and the ant's cell.
 */
#include "ant.h"

#include "core/host/ant_api_table.h"
#include "core/host/call_site.h"
#include "core/host/fault_guard.h"
#include "core/host/plugin_fault.h"
#include "core/world/arena.h"
#include "core/world/geometry.h"
#include "core/world/teams.h"
#include "core/world/text_format.h"
#include "core/world/wrapping_int.h"

namespace formicor {

// Each ant takes a serial from the arena and a random starting direction from 0 to 3, drawn from
// the arena's Rng.
TAnt::TAnt(Arena &arena, int32_t energy, TeamId team) : TTeamTile(arena, energy, team) {
    Serial = arena.TakeSerial();
    Direction = static_cast<uint8_t>(arena.Rng.Random(4));
}

TColor TAnt::GetColor() {
    const TeamColor &color = TeamColors[Team];
    // The colour is drawn from ColorRng, not from Rng.
    return ScaleColor(color.Red, color.Green, color.Blue, 255, arena_.ColorRng);
}

void TAnt::Step(const TCell &cell) {
    Age = WrapAdd(Age, 1);
    Position = cell;
    // StepFlags is cleared before the plug-in runs, so the limits of one action and one aggression
    // change apply to each step.
    StepFlags = 0;
    const TAISlot &slot = arena_.Colonies()[Team];
    // A disqualified colony's ant lives on as one of an empty slot, and the
    // one line that said it was out is enough.
    if (arena_.DisqualifiedAt[Team] == 0) {
        if (slot.IsLoaded() && slot.Entry != nullptr) {
            CallPlugin();
        } else {
            arena_.Log.Append(FormatText("No AI available for %s", {arena_.TeamName(Team)}));
        }
    }
    // Upkeep is 3 per point of aggression plus 7: an ant with aggression 1 pays 10 a step, and one
    // with 5 pays 22.
    Energy = WrapSub(Energy, WrapAdd(WrapMul(3, Aggression), 7));
    // An ant whose energy reaches 0 or below has starved: it is counted, retired from the arena
    // and marked as expired.
    if (Energy <= 0) {
        ++arena_.Statistics[Team].Starved;
        arena_.RetireAnt(*this);
        Expired = true;
    }
}

void TAnt::CallPlugin() {
    const TExecAIProc entry = arena_.Colonies()[Team].Entry;
    TAntMemory *memory = &Memory;
    const TAntApi &api = AntApiFor(*this);
    auto call = [&] { entry(api, memory); };
    std::string failure;
    bool returned = false;
    {
        // The scopes close before the result is checked, so both are released before a PluginFault
        // is thrown.
        const SteppedAntScope stepped(*this);
        const PluginCallScope site(PluginCall::ExecAI, Team, arena_.StepCount);
        returned = RunGuardedCall(call, failure);
    }
    if (!returned) {
        throw PluginFault("The plug-in of " + arena_.TeamName(Team) + " (team " +
                          std::to_string(Team) + ") failed in ExecAI at frame " +
                          std::to_string(arena_.StepCount) + " with " + failure +
                          "; its ant was at cell (" + std::to_string(Position.X) + ", " +
                          std::to_string(Position.Y) + ").");
    }
}

uint8_t TAnt::FaceHome() {
    Direction = DirectionToward(Position, TeamHomes[Team]);
    return Direction;
}

void TAnt::IncreaseAggression() {
    // Only the first aggression change of a step counts, because increase and decrease share this
    // flag.
    if ((StepFlags & kAggressionChanged) != 0) {
        return;
    }
    StepFlags |= kAggressionChanged;
    Aggression = WrapAdd(Aggression, 1);
}

void TAnt::DecreaseAggression() {
    if ((StepFlags & kAggressionChanged) != 0) {
        return;
    }
    StepFlags |= kAggressionChanged;
    // Aggression never drops below 1.
    if (Aggression > 1) {
        Aggression -= 1;
    }
}

void TAnt::DropScent(uint8_t scent) {
    arena_.SetScent(Position, scent);
}

void TAnt::LogMessage(const uint8_t *text) {
    // Copied first: the text belongs to the plug-in.
    char copy[255];
    // The length byte is at most 255, which fits the buffer.
    const uint8_t length = text[0];
    for (uint8_t i = 0; i < length; ++i) {
        copy[i] = static_cast<char>(text[i + 1]);
    }
    arena_.Log.Append("DLL: " + std::string(copy, length));
}

bool TAnt::TakeAction() {
    // The first action of a step claims the flag and gets true; later ones in the same step get
    // false.
    if ((StepFlags & kActionTaken) != 0) {
        return false;
    }
    StepFlags |= kActionTaken;
    return true;
}

} // namespace formicor
