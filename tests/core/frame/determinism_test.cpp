// One seed and one set of colonies give one contest: the whole arena after a
// few hundred frames is pinned by a fingerprint.
#include "arena_fingerprint.h"
#include "colony_loading.h"
#include "core/frame.h"
#include "core/match.h"
#include "core/world/arena.h"
#include "core/world/arena_generation.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace formicor::test {
namespace {

struct ContestResult {
    uint64_t fingerprint = 0;
    int32_t count = 0; // all colonies' Count in the last frame
};

// Foragers in slots 0, 3 and 6 (the last two share patch ground and meet
// soon) and a walker in slot 1; Restart, then 299 frames more.
ContestResult RunContest(uint64_t seed) {
    Match match(seed);
    Arena &arena = match.World;
    for (int slot : {0, 3, 6}) {
        LoadColony(match, slot, "frame_forager");
    }
    LoadColony(match, 1, "frame_south_walker");
    GenerateNew(arena);
    ContestResult result;
    for (int frame = 1; frame <= 300; ++frame) {
        const FrameReport report = RunFrame(arena);
        result.count = 0;
        for (const ColonyTotal &total : report.ColonyTotals) {
            result.count += total.Count;
        }
    }
    result.fingerprint = FingerprintOf(arena);
    return result;
}

TEST(DeterminismTest, SameSeedGivesTheSameContest) {
    const ContestResult first = RunContest(20240607);
    const ContestResult second = RunContest(20240607);
    const ContestResult other = RunContest(20240608);
    EXPECT_EQ(first.fingerprint, second.fingerprint);
    EXPECT_NE(first.fingerprint, other.fingerprint);
    // The contest is lively enough for the fingerprint to mean something.
    EXPECT_GT(first.count, 4);
}

// A known answer: the draws of generation, growth and ant creation, their
// order and every rule the foragers touch lead to exactly this arena. A change
// of the rules changes it; then check the change and renew the number.
TEST(DeterminismTest, KnownContestEndsInTheKnownArena) {
    const ContestResult result = RunContest(20240607);
    EXPECT_EQ(result.fingerprint, 0x6b1ca0e24ce1dc05ULL) << std::hex << "0x" << result.fingerprint;
}

} // namespace
} // namespace formicor::test
