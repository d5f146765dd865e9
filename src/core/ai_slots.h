#pragma once

#include "plugin_library.h"
#include "team_id.h"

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

// Loads folder / path into an empty slot: the library must export ExecAI and
// may export AIInfo. On failure the user is told through sink, the slot
// stays empty and false comes back. A fault inside AIInfo throws PluginFault
// and leaves Module, Entry and the old Info in the slot.
bool LoadAI(TAISlot &slot, const std::filesystem::path &folder, const std::string &path,
            MessageSink &sink);

// Empties a slot; an empty slot is left alone.
void UnloadAI(TAISlot &slot);

// The colony name of a slot's record: the first L bytes of Name.
std::string SlotName(const TAISlot &slot);

// The slot logic of Load: empties every slot, then tries the k-th of names
// in slot k, for the first 12 names. A failed file leaves its slot empty. A
// fault inside AIInfo throws PluginFault and stops the walk.
void LoadSlots(TAISlots &slots, const std::filesystem::path &folder,
               const std::vector<std::string> &names, MessageSink &sink);

} // namespace formicor
