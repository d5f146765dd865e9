#pragma once

#include "core/match.h"
#include "support/test_colonies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formicor::test {

// Loads the test colony of that name into one slot of the match.
inline void LoadColony(Match &match, int slot, const std::string &colony) {
    const std::string file = TestColonyFile(colony);
    const LoadResult result = LoadAI(match.Slots[slot], FORMICOR_TEST_COLONY_DIR, file);
    ASSERT_EQ(result.Outcome, LoadOutcome::Loaded) << file << ": " << result.Message;
}

} // namespace formicor::test
