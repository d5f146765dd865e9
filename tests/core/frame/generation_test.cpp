// Arena generation: fresh ground in a fixed order of random draws, food
// patches around the homes of loaded colonies, and one fresh ant per colony.
#include "colony_loading.h"
#include "core/match.h"
#include "core/world/arena.h"
#include "core/world/arena_generation.h"
#include "core/world/teams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <vector>

namespace formicor::test {
namespace {

// The patch bonus by distance from the home, as the rules tabulate it.
constexpr std::array<int32_t, 14> kBonus = {45, 45, 22, 15, 11, 9, 8, 6, 6, 5, 4, 4, 4, 3};

struct Ground {
    bool food = false;
    int32_t value = 0;
    bool operator==(const Ground &) const = default;
};

std::array<Ground, kCellCount> GroundOf(const Arena &arena) {
    std::array<Ground, kCellCount> ground;
    for (int32_t i = 0; i < kCellCount; ++i) {
        ground[i] = {arena.GroundAt(CellAt(i)).IsFood(), arena.GroundAt(CellAt(i)).Value};
    }
    return ground;
}

// The first seed under which the cell is food before any patch is laid.
uint64_t SeedWithFoodAt(const TCell &cell) {
    for (uint64_t seed = 1;; ++seed) {
        Match match(seed);
        Arena &arena = match.World;
        GenerateNew(arena);
        if (arena.GroundAt(cell).IsFood()) {
            return seed;
        }
    }
}

int CountAnts(const Arena &arena) {
    int count = 0;
    arena.ForEachAnt([&](const TAnt &) { ++count; });
    return count;
}

TEST(GenerationTest, WithoutColoniesLeavesFreshGroundOnly) {
    Match match(11);
    Arena &arena = match.World;
    // Leftovers of an earlier contest, all of which must go.
    arena.StepCount = 7;
    arena.Log.Append("old line");
    arena.FillScent(90);
    arena.PlaceAnt(TCell{3, 4}, std::make_unique<TAnt>(arena, 500, 0));
    arena.EggList.Add(std::make_unique<TEgg>(arena, 100, 0, TCell{3, 4}));

    // Per cell in grid order: the kind draw (2..4 food, 0..1 weed), then the
    // amount draw 60 + Random(20).
    RandomSource probe = arena.Rng;
    GenerateNew(arena);

    EXPECT_EQ(arena.StepCount, 0);
    EXPECT_EQ(arena.EggList.Count(), 0);
    EXPECT_TRUE(arena.Log.Lines().empty());
    EXPECT_EQ(CountAnts(arena), 0);
    EXPECT_TRUE(std::all_of(arena.Scents().begin(), arena.Scents().end(),
                            [](uint8_t scent) { return scent == kNoScent; }));
    for (int32_t i = 0; i < kCellCount; ++i) {
        const bool food = probe.Random(5) >= 2;
        const auto value = static_cast<int32_t>(60 + probe.Random(20));
        ASSERT_NE(arena.GroundOn(CellAt(i)), nullptr);
        ASSERT_EQ((Ground{arena.GroundAt(CellAt(i)).IsFood(), arena.GroundAt(CellAt(i)).Value}),
                  (Ground{food, value}))
            << "cell index " << i;
    }
}

// Generation with colonies in some slots, next to a baseline arena of the same
// seed without colonies, whose ground is the ground before the patches.
class PatchTest : public ::testing::TestWithParam<std::vector<int>> {
  protected:
    static constexpr uint64_t kSeed = 5;

    void SetUp() override {
        for (int team : GetParam()) {
            LoadColony(match, team, "idle");
        }
        GenerateNew(*arena);
        GenerateNew(*baseline);
    }

    Match match{kSeed};
    Arena *arena = &match.World;
    std::unique_ptr<Arena> baseline = std::make_unique<Arena>(kSeed);
};

TEST_P(PatchTest, PatchesAndFirstAntsFollowTheDrawOrder) {
    // The baseline's random source stands where the colonies' arena begins
    // its patches: every draw from here on is a patch amount, in patch order
    // and team order, then one direction per first ant.
    RandomSource probe = baseline->Rng;
    std::array<Ground, kCellCount> expected = GroundOf(*baseline);
    for (int team : GetParam()) {
        const TCell home = TeamHomes[team];
        for (int32_t dx = -10; dx <= 10; ++dx) {
            for (int32_t dy = -10; dy <= 10; ++dy) {
                const int32_t distance = std::abs(dx) + std::abs(dy);
                if (distance > 13) {
                    continue;
                }
                Ground &cell = expected[CellIndex(WrapCoord(home.X + dx), WrapCoord(home.Y + dy))];
                if (!cell.food) {
                    cell = {true, static_cast<int32_t>(60 + probe.Random(20))};
                }
                cell.value = std::min(180, cell.value + kBonus[distance]);
            }
        }
    }
    const std::array<Ground, kCellCount> actual = GroundOf(*arena);
    for (int32_t i = 0; i < kCellCount; ++i) {
        ASSERT_EQ(actual[i], expected[i]) << "cell (" << i / 64 << "," << i % 64 << ")";
    }

    EXPECT_EQ(CountAnts(*arena), static_cast<int>(GetParam().size()));
    for (int team : GetParam()) {
        const TAnt *ant = arena->AntOn(TeamHomes[team]);
        ASSERT_NE(ant, nullptr) << "team " << team;
        EXPECT_EQ(ant->Team, team);
        EXPECT_EQ(ant->Energy, 1000);
        EXPECT_EQ(ant->Age, 0);
        EXPECT_EQ(ant->LastStep, 0);
        EXPECT_EQ(ant->Aggression, 1);
        EXPECT_EQ(ant->KCount, 0);
        EXPECT_EQ(ant->Direction, probe.Random(4));
        EXPECT_TRUE(std::all_of(std::begin(ant->Memory.Bytes), std::end(ant->Memory.Bytes),
                                [](uint8_t byte) { return byte == 0; }));
    }
    EXPECT_TRUE(std::all_of(arena->Scents().begin(), arena->Scents().end(),
                            [](uint8_t scent) { return scent == kNoScent; }));
}

TEST_P(PatchTest, HomeCellHoldsTheFullBonus) {
    for (int team : GetParam()) {
        const TGroundTile &home = arena->GroundAt(TeamHomes[team]);
        EXPECT_TRUE(home.IsFood()) << "team " << team;
        EXPECT_GE(home.Value, 105) << "team " << team;
        EXPECT_LE(home.Value, 124) << "team " << team;
    }
}

INSTANTIATE_TEST_SUITE_P(Teams, PatchTest,
                         ::testing::Values(std::vector<int>{0}, std::vector<int>{2},
                                           std::vector<int>{3, 6}, std::vector<int>{11},
                                           std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

// A patch is laid by offsets from the home, wrapped onto the field.
TEST(PatchEdgeTest, PatchAcrossTheEdgeWrapsToTheOtherSide) {
    Match match(3);
    Arena &arena = match.World;
    Match baselineMatch(3);
    Arena &baseline = baselineMatch.World;
    LoadColony(match, 2, "idle"); // home (55, 5)
    GenerateNew(arena);
    GenerateNew(baseline);
    struct WrappedCell {
        TCell cell;
        int32_t distance;
    };
    const WrappedCell cells[] = {{{55, 63}, 6}, {{0, 5}, 9},    {{1, 5}, 10},
                                 {{0, 1}, 13},  {{60, 61}, 13}, {{56, 59}, 11}};
    for (const WrappedCell &wrapped : cells) {
        const TGroundTile &before = baseline.GroundAt(wrapped.cell);
        const TGroundTile &after = arena.GroundAt(wrapped.cell);
        EXPECT_TRUE(after.IsFood()) << wrapped.cell.X << "," << wrapped.cell.Y;
        if (before.IsFood()) {
            EXPECT_EQ(after.Value, before.Value + kBonus[wrapped.distance]);
        } else {
            EXPECT_GE(after.Value, 60 + kBonus[wrapped.distance]);
            EXPECT_LE(after.Value, 79 + kBonus[wrapped.distance]);
        }
    }
    // Just beyond the patch: dx 10 and dy -4 is distance 14.
    EXPECT_EQ(arena.GroundAt({1, 1}).IsFood(), baseline.GroundAt({1, 1}).IsFood());
    EXPECT_EQ(arena.GroundAt({1, 1}).Value, baseline.GroundAt({1, 1}).Value);
}

// (33, 36) lies 4 from home 3 (36, 35) and 10 from home 6 (23, 36): it is made
// food at most once and receives 11 and then 4.
TEST(PatchEdgeTest, OverlappingPatchesBothAddTheirBonus) {
    const TCell shared{33, 36};
    const uint64_t seed = SeedWithFoodAt(shared);
    Match match(seed);
    Arena &arena = match.World;
    Match baselineMatch(seed);
    Arena &baseline = baselineMatch.World;
    LoadColony(match, 3, "idle");
    LoadColony(match, 6, "idle");
    GenerateNew(arena);
    GenerateNew(baseline);
    EXPECT_EQ(arena.GroundAt(shared).Value, baseline.GroundAt(shared).Value + 11 + 4);
}

} // namespace
} // namespace formicor::test
