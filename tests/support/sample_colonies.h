#pragma once

// The four sample colonies that come with the program: a long contest of
// them has eggs, fights, deaths and scents.
#include "core/match.h"
#include "test_colonies.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace formicor::test {

inline const std::array<std::string, 4> kSampleColonies = {"castes", "gatherer", "raider",
                                                           "trail_maker"};

// Loads the sample colonies into slots 0..3.
inline void LoadSampleColonies(Match &match) {
    for (size_t slot = 0; slot < kSampleColonies.size(); ++slot) {
        const std::string file = TestColonyFile(kSampleColonies[slot]);
        const LoadResult result = LoadAI(match.Slots[slot], FORMICOR_SAMPLE_COLONY_DIR, file);
        ASSERT_EQ(result.Outcome, LoadOutcome::Loaded) << file << ": " << result.Message;
    }
}

} // namespace formicor::test
