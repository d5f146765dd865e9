/*
 * Opens a plug-in file in a throwaway slot to report either its colony name or why loading failed.
 */
#include "colony_name_probe.h"

#include "ai_slots.h"

namespace formicor {

ColonyNameProbe ProbeColonyName(const std::filesystem::path &folder, const std::string &file) {
    TAISlot slot;
    const LoadResult result = LoadAI(slot, folder, file);
    ColonyNameProbe probe;
    probe.Named = result.Outcome == LoadOutcome::Loaded;
    probe.Text = probe.Named ? SlotName(slot) : result.Message;
    // Runs on both outcomes, after the name or message has been copied into the probe.
    UnloadAI(slot);
    return probe;
}

} // namespace formicor
