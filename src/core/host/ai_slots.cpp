/*
 * Opens plug-in libraries into colony slots and reads their AIInfo records. LoadAI opens the file
 * and requires ExecAI. It then either writes a default record or calls AIInfo under the fault
 * guard into a local buffer, which is copied into the slot only on success. LoadSlots empties
 * every slot and loads the names in order, sending failures to a sink and stopping at the first
 * fault.
 */
#include "ai_slots.h"

#include "call_site.h"
#include "fault_guard.h"
#include "message_sink.h"

#include <algorithm>
#include <cstring>

namespace formicor {

namespace {

// Writes a length-prefixed string: byte 0 holds the length, cut to 255 so the count fits the one
// byte, and the text follows it.
void WriteShortString(TShortString field, const std::string &text) {
    const size_t length = std::min<size_t>(text.size(), 255);
    field[0] = static_cast<uint8_t>(length);
    std::memcpy(field + 1, text.data(), length);
}

void WriteDefaultInfo(TAIInfo &info, const std::string &path) {
    // Without AIInfo, the colony is named after the part of the path that follows its last
    // separator.
    const size_t separator = path.find_last_of(FolderSeparators());
    WriteShortString(info.Name, separator == std::string::npos ? path : path.substr(separator + 1));
    WriteShortString(info.Extra1, "N/A");
    std::memset(info.ExtraNumber, 0, sizeof info.ExtraNumber);
    WriteShortString(info.Extra2, "N/A");
}

// A system text without the line break some systems end it with.
std::string OneLine(const std::string &systemText) {
    // An all-break text makes find_last_not_of return npos, and npos + 1 wraps to 0, which gives
    // an empty string.
    return systemText.substr(0, systemText.find_last_not_of("\r\n ") + 1);
}

std::string Message(const char *lead, const std::string &systemText) {
    const std::string lineBreak = MessageLineBreak();
    return lead + lineBreak + lineBreak + systemText;
}

LoadResult CallAIInfo(TAISlot &slot, TAIInfoProc aiInfo, const std::string &path) {
    // AIInfo writes into a zeroed local buffer, so a fault midway through leaves the slot's old
    // Info untouched.
    TAIInfo buffer{};
    auto call = [&] { aiInfo(&buffer); };
    std::string failure;
    {
        const PluginCallScope site(PluginCall::AIInfo);
        failure = RunGuardedCall(call);
    }
    if (!failure.empty()) {
        std::string message = "The plug-in " + path + " failed in AIInfo with " + failure + ".";
        return {LoadOutcome::Faulted, message, message};
    }
    slot.Info = buffer;
    return {};
}

} // namespace

LoadResult LoadAI(TAISlot &slot, const std::filesystem::path &folder, const std::string &path) {
    const std::filesystem::path full = std::filesystem::absolute(folder / path);
    std::string error;
    {
        const PluginCallScope site(PluginCall::Load);
        slot.Module = OpenLibrary(full.string(), error);
    }
    if (slot.Module == nullptr) {
        return {LoadOutcome::Failed,
                Message(("an error occured while loading " + path).c_str(), error), OneLine(error)};
    }
    slot.Entry = reinterpret_cast<TExecAIProc>(FindSymbol(slot.Module, "ExecAI", error));
    if (slot.Entry == nullptr) {
        // A library without ExecAI is closed again and the slot is left empty, so IsLoaded stays
        // false.
        CloseLibrary(slot.Module);
        slot.Module = nullptr;
        return {LoadOutcome::Failed, Message("Couldnt find ExecAI in target DLL", error),
                OneLine(error)};
    }
    // A missing AIInfo is not an error, so the error from its lookup is discarded.
    std::string ignored;
    auto aiInfo = reinterpret_cast<TAIInfoProc>(FindSymbol(slot.Module, "AIInfo", ignored));
    if (aiInfo == nullptr) {
        WriteDefaultInfo(slot.Info, path);
        return {};
    }
    return CallAIInfo(slot, aiInfo, path);
}

void UnloadAI(TAISlot &slot) {
    if (!slot.IsLoaded()) {
        return;
    }
    CloseLibrary(slot.Module);
    slot.Module = nullptr;
    slot.Entry = nullptr;
}

void UnloadSlots(TAISlots &slots) {
    for (TAISlot &slot : slots) {
        UnloadAI(slot);
    }
}

const TAISlots &NoColonies() {
    static const TAISlots none{};
    return none;
}

std::string SlotName(const TAISlot &slot) {
    return std::string(reinterpret_cast<const char *>(slot.Info.Name + 1), slot.Info.Name[0]);
}

LoadResult LoadSlots(TAISlots &slots, const std::filesystem::path &folder,
                     const std::vector<std::string> &names, MessageSink &sink) {
    // Emptying first means that any slot beyond the names, or whose file fails, ends up empty.
    UnloadSlots(slots);
    const size_t count = std::min<size_t>(names.size(), slots.size());
    for (size_t k = 0; k < count; ++k) {
        MarkLoadingSlot(static_cast<TeamId>(k));
        LoadResult result = LoadAI(slots[k], folder, names[k]);
        // A fault returns at once: later names are not tried, and earlier slots stay loaded.
        if (result.Outcome == LoadOutcome::Faulted) {
            return result;
        }
        if (result.Outcome == LoadOutcome::Failed) {
            sink.ShowMessage(result.Message);
        }
    }
    return {};
}

} // namespace formicor
