#pragma once

#include "arena.h"
#include "test_colonies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formicor::test {

// Loads the test colony of that name into one slot of the arena.
inline void LoadColony(Arena &arena, int slot, const std::string &colony) {
    RecordingSink sink;
    const std::string file = TestColonyFile(colony);
    ASSERT_TRUE(LoadAI(arena.AISlots[slot], FORMICOR_TEST_COLONY_DIR, file, sink))
        << file << ": " << (sink.Messages.empty() ? "" : sink.Messages.front());
}

} // namespace formicor::test
