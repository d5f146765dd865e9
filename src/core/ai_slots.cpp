/*
 * Loads colony plug-in libraries into slots and unloads them. LoadAI opens folder/path and
 * requires the ExecAI entry. It fills the slot's info record either by calling the library's
 * AIInfo under a fault guard, or with a default built from the file name. A failure to open the
 * library or to find ExecAI goes to the MessageSink and leaves the slot empty. LoadSlots empties
 * every slot first and then loads the names in slot order.
 */
#include "ai_slots.h"

#include "fault_guard.h"
#include "message_sink.h"
#include "plugin_fault.h"

#include <algorithm>
#include <cstring>

namespace formicor {

namespace {

// TShortString is length-prefixed: byte 0 holds the length and the text follows with no
// terminator, so a text over 255 bytes is cut to 255.
void WriteShortString(TShortString field, const std::string &text) {
    const size_t length = std::min<size_t>(text.size(), 255);
    field[0] = static_cast<uint8_t>(length);
    std::memcpy(field + 1, text.data(), length);
}

void WriteDefaultInfo(TAIInfo &info, const std::string &path) {
    // The default name is the file name alone, taken after either kind of slash: for teams/red.dll
    // it is red.dll.
    const size_t separator = path.find_last_of("/\\");
    WriteShortString(info.Name, separator == std::string::npos ? path : path.substr(separator + 1));
    WriteShortString(info.Extra1, "N/A");
    std::memset(info.ExtraNumber, 0, sizeof info.ExtraNumber);
    WriteShortString(info.Extra2, "N/A");
}

std::string Message(const char *lead, const std::string &systemText) {
    const std::string lineBreak = MessageLineBreak();
    return lead + lineBreak + lineBreak + systemText;
}

void CallAIInfo(TAISlot &slot, TAIInfoProc aiInfo, const std::string &path) {
    TAIInfo buffer{};
    // AIInfo fills a zeroed local buffer, and only a call that returns without failure copies it
    // into the slot, so a fault leaves the slot's old Info.
    auto call = [&] { aiInfo(&buffer); };
    const std::string failure = RunGuardedCall(call);
    if (!failure.empty()) {
        throw PluginFault("The plug-in " + path + " failed in AIInfo with " + failure + ".");
    }
    slot.Info = buffer;
}

} // namespace

bool LoadAI(TAISlot &slot, const std::filesystem::path &folder, const std::string &path,
            MessageSink &sink) {
    // The path is made absolute against the current folder before it is opened.
    const std::filesystem::path full = std::filesystem::absolute(folder / path);
    std::string error;
    slot.Module = OpenLibrary(full.string(), error);
    if (slot.Module == nullptr) {
        sink.ShowMessage(Message(("an error occured while loading " + path).c_str(), error));
        return false;
    }
    slot.Entry = reinterpret_cast<TExecAIProc>(FindSymbol(slot.Module, "ExecAI", error));
    if (slot.Entry == nullptr) {
        sink.ShowMessage(Message("Couldnt find ExecAI in target DLL", error));
        // A library without ExecAI is closed again, and Module is reset, so that IsLoaded reports
        // the slot as empty.
        CloseLibrary(slot.Module);
        slot.Module = nullptr;
        return false;
    }
    // AIInfo is optional, so the error from its lookup is not shown.
    std::string ignored;
    auto aiInfo = reinterpret_cast<TAIInfoProc>(FindSymbol(slot.Module, "AIInfo", ignored));
    if (aiInfo != nullptr) {
        CallAIInfo(slot, aiInfo, path);
    } else {
        WriteDefaultInfo(slot.Info, path);
    }
    return true;
}

void UnloadAI(TAISlot &slot) {
    if (!slot.IsLoaded()) {
        return;
    }
    CloseLibrary(slot.Module);
    slot.Module = nullptr;
    slot.Entry = nullptr;
}

std::string SlotName(const TAISlot &slot) {
    // Name is length-prefixed: byte 0 gives the length, and the bytes after it hold the text.
    return std::string(reinterpret_cast<const char *>(slot.Info.Name + 1), slot.Info.Name[0]);
}

void LoadSlots(TAISlots &slots, const std::filesystem::path &folder,
               const std::vector<std::string> &names, MessageSink &sink) {
    // Every slot is emptied first, so any slot beyond the names given ends up empty.
    for (TAISlot &slot : slots) {
        UnloadAI(slot);
    }
    // Names beyond the slot count are ignored.
    const size_t count = std::min<size_t>(names.size(), slots.size());
    for (size_t k = 0; k < count; ++k) {
        // A file that fails leaves its slot empty, and the walk goes on with the next name.
        LoadAI(slots[k], folder, names[k], sink);
    }
}

} // namespace formicor
