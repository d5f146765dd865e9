#pragma once

#include "arena.h"
#include "message_sink.h"
#include "plugin_library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formicor::testing {

// Keeps the loader's messages so that a test can show them.
class RecordingSink : public MessageSink {
  public:
    void ShowMessage(const std::string &text) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

// Loads the test colony of that name into one slot of the arena.
inline void LoadColony(Arena &arena, int slot, const std::string &colony) {
    RecordingSink sink;
    const std::string file = colony + LibrarySuffix();
    ASSERT_TRUE(LoadAI(arena.AISlots[slot], FORMICOR_TEST_COLONY_DIR, file, sink))
        << file << ": " << (sink.messages.empty() ? "" : sink.messages.front());
}

} // namespace formicor::testing
