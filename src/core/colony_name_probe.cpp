/*
 * Loads a plug-in into a throwaway slot only to learn its colony name, or else why it could not be
 * named, and then unloads it.
 */
#include "colony_name_probe.h"

#include "ai_slots.h"
#include "message_sink.h"
#include "plugin_fault.h"

namespace formicor {

namespace {

class FirstMessage : public MessageSink {
  public:
    void ShowMessage(const std::string &text) override {
        // Keeps only the first message, the one that explains the first failure.
        if (Text.empty()) {
            Text = text;
        }
    }
    std::string Text;
};

} // namespace

ColonyNameProbe ProbeColonyName(const std::filesystem::path &folder, const std::string &file) {
    TAISlot slot;
    FirstMessage message;
    ColonyNameProbe probe;
    try {
        probe.Named = LoadAI(slot, folder, file, message);
        probe.Text = probe.Named ? SlotName(slot) : message.Text;
    } catch (const PluginFault &fault) {
        probe.Text = fault.what();
    }
    // This is reached after a PluginFault as well, so a library opened before the fault is closed
    // again.
    UnloadAI(slot);
    return probe;
}

} // namespace formicor
