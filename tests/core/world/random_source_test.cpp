/*
 * Tests the RandomSource generator. It must be deterministic for a seed, differ across seeds
 * (including in the high seed bits), restart on reseeding, keep Random(n) below n and spread draws
 * evenly. It must also reproduce a fixed reference sequence. Draws builds a fresh generator on
 * every call, so two calls with the same seed compare from the start of the sequence.
 */
#include "core/world/random_source.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace formicor::test {
namespace {

std::vector<uint32_t> Draws(uint64_t seed, uint32_t n, int count) {
    RandomSource random(seed);
    std::vector<uint32_t> draws;
    for (int i = 0; i < count; ++i) {
        draws.push_back(random.Random(n));
    }
    return draws;
}

TEST(RandomSource, SameSeedGivesTheSameDraws) {
    EXPECT_EQ(Draws(42, 64, 200), Draws(42, 64, 200));
    EXPECT_EQ(Draws(0, 1000, 200), Draws(0, 1000, 200));
}

TEST(RandomSource, DifferentSeedsGiveDifferentDraws) {
    EXPECT_NE(Draws(1, 1000, 20), Draws(2, 1000, 20));
    // 1 << 40 differs from 0 only above bit 31, so this case checks that the high seed bits change
    // the draws.
    EXPECT_NE(Draws(0, 1000, 20), Draws(1ULL << 40U, 1000, 20));
}

TEST(RandomSource, ReseedingStartsTheSequenceAgain) {
    RandomSource random(9);
    const uint32_t first = random.Next();
    random.Next();
    random.Seed(9);
    EXPECT_EQ(random.Next(), first);
}

TEST(RandomSource, RandomStaysWithinItsRange) {
    RandomSource random(123);
    // n = 1 must always give 0, and 0xFFFFFFFF checks the widest range.
    for (uint32_t n : {1U, 2U, 3U, 7U, 20U, 64U, 255U, 1000U, 0x80000001U, 0xFFFFFFFFU}) {
        for (int i = 0; i < 2000; ++i) {
            ASSERT_LT(random.Random(n), n) << n;
        }
    }
}

// 4000 draws over 4 values average 1000 each; the test allows 150 either way.
TEST(RandomSource, RandomReachesEveryValueEvenly) {
    RandomSource random(77);
    std::array<int, 4> counts{};
    for (int i = 0; i < 4000; ++i) {
        ++counts[random.Random(4)];
    }
    for (int count : counts) {
        EXPECT_GT(count, 850);
        EXPECT_LT(count, 1150);
    }
}

// The same seed must give the same contest on every compiler and platform.
// These values were taken once from this generator and are fixed here as the
// reference: a change of the engine or of its range reduction shows here.
TEST(RandomSource, KnownSequenceOfOneSeed) {
    RandomSource random(20240601);
    const std::array<uint32_t, 6> raw = {251389576U,  1050592753U, 2393255070U,
                                         3575261303U, 1803958815U, 1357950503U};
    for (uint32_t expected : raw) {
        EXPECT_EQ(random.Next(), expected);
    }
    // These draws continue from where the six raw values left off, so they also check how
    // Random(64) is reduced from the sequence.
    const std::array<uint32_t, 8> cells = {60, 40, 55, 8, 62, 2, 14, 59};
    for (uint32_t expected : cells) {
        EXPECT_EQ(random.Random(64), expected);
    }
    const std::array<uint32_t, 4> wide = {1361669593U, 710738436U, 1586559371U, 1515348035U};
    for (uint32_t expected : wide) {
        EXPECT_EQ(random.Random(3000000000U), expected);
    }
}

} // namespace
} // namespace formicor::test
