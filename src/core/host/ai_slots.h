#pragma once

#include "core/world/team_id.h"
#include "plugin_library.h"

#include <formicor/plugin_api.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace formicor {

class MessageSink;

// One colony slot. Loaded exactly when Module is not null; Info keeps the
// last plug-in's record after the slot is emptied.
struct TAISlot {
    LibraryHandle Module = nullptr;
    TExecAIProc Entry = nullptr;
    TAIInfo Info{};

    bool IsLoaded() const { return Module != nullptr; }
};

// One slot per team.
constexpr int kSlotCount = kTeamCount;
using TAISlots = std::array<TAISlot, kSlotCount>;

enum class LoadOutcome {
    Loaded,
    // The library could not be loaded or lacks ExecAI: the slot is empty.
    Failed,
    // A fault inside AIInfo: Module, Entry and the old Info stay in the slot.
    Faulted,
};

// What became of one file: the message is the text for the user; the reason
// says on one line what stopped the file, in the loader's own words or as
// the fault's message (both empty when loaded).
struct LoadResult {
    LoadOutcome Outcome = LoadOutcome::Loaded;
    std::string Message;
    std::string Reason;
};

// Loads folder / path into an empty slot: the library must export ExecAI and
// may export AIInfo.
LoadResult LoadAI(TAISlot &slot, const std::filesystem::path &folder, const std::string &path);

// Empties a slot; an empty slot is left alone.
void UnloadAI(TAISlot &slot);

// Empties every slot.
void UnloadSlots(TAISlots &slots);

// Twelve slots that stay empty, with empty names: the colonies of an arena
// that plays for none.
const TAISlots &NoColonies();

// The colony name of a slot's record: the first L bytes of Name.
std::string SlotName(const TAISlot &slot);

// The slot logic of Load: empties every slot, then tries the k-th of names
// in slot k, for the first 12 names. A failed file leaves its slot empty and
// its message goes to sink at once, before the next file is tried. A fault
// inside AIInfo stops the walk and comes back as a Faulted result; otherwise
// the result is Loaded.
LoadResult LoadSlots(TAISlots &slots, const std::filesystem::path &folder,
                     const std::vector<std::string> &names, MessageSink &sink);

} // namespace formicor
