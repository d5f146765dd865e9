// One frame: the counter, the ground sample and its food figure, the ant pass
// with its once-per-frame rule, the upkeep and the colony totals.
#include "colony_loading.h"
#include "core/frame.h"
#include "core/match.h"
#include "core/world/arena.h"
#include "core/world/arena_generation.h"
#include "core/world/teams.h"
#include "support/field_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace formicor::test {
namespace {

constexpr TCell kHome0 = TeamHomes[0]; // (18, 13)

// The cells the next frame's ground sample will step, in order: its first
// 138 draws, x then y, taken from a copy of the arena's random source.
std::vector<TCell> NextSample(const Arena &arena) {
    RandomSource probe = arena.Rng;
    std::vector<TCell> cells;
    for (int i = 0; i < kGroundSamples; ++i) {
        const auto x = static_cast<int32_t>(probe.Random(kFieldSize));
        const auto y = static_cast<int32_t>(probe.Random(kFieldSize));
        cells.push_back({x, y});
    }
    return cells;
}

int TimesSampled(const std::vector<TCell> &sample, const TCell &cell) {
    return static_cast<int>(std::count_if(sample.begin(), sample.end(), [&](const TCell &c) {
        return c.X == cell.X && c.Y == cell.Y;
    }));
}

void SetGround(Arena &arena, const TCell &cell, GroundKind kind, int32_t amount) {
    if (kind == GroundKind::Food) {
        LayGround<TFood>(arena, cell, amount);
    } else {
        LayGround<TWeed>(arena, cell, amount);
    }
}

TEST(FrameTest, CounterRisesByOneFromOneAfterGeneration) {
    Match match(1);
    Arena &arena = match.World;
    GenerateNew(arena);
    for (int32_t frame = 1; frame <= 3; ++frame) {
        EXPECT_EQ(RunFrame(arena).StepCount, frame);
        EXPECT_EQ(arena.StepCount, frame);
    }
}

// With no colony the frames still run: only the sampled ground changes, and
// the food figure is the food found in the sampled cells after their steps.
TEST(FrameTest, WithoutColoniesOnlyTheSampledGroundChanges) {
    Match match(21);
    Arena &arena = match.World;
    GenerateNew(arena);
    int framesWithDistinctSample = 0;
    for (int frame = 1; frame <= 10; ++frame) {
        const std::vector<TCell> sample = NextSample(arena);
        std::vector<std::pair<bool, int32_t>> before;
        for (int32_t i = 0; i < kCellCount; ++i) {
            const TGroundTile &tile = arena.GroundAt(CellAt(i));
            before.emplace_back(tile.IsFood(), tile.Value);
        }
        const FrameReport report = RunFrame(arena);

        EXPECT_EQ(arena.EggList.Count(), 0);
        int ants = 0;
        arena.ForEachAnt([&](const TAnt &) { ++ants; });
        EXPECT_EQ(ants, 0);
        int32_t sampledFood = 0;
        bool distinct = true;
        for (int32_t x = 0; x < kFieldSize; ++x) {
            for (int32_t y = 0; y < kFieldSize; ++y) {
                const TGroundTile &tile = arena.GroundAt({x, y});
                const auto &[wasFood, oldValue] = before[CellIndex(x, y)];
                const int times = TimesSampled(sample, {x, y});
                const bool changed = tile.IsFood() != wasFood || tile.Value != oldValue;
                if (times == 0) {
                    ASSERT_FALSE(changed) << "unsampled cell (" << x << "," << y << ")";
                } else if (times == 1 && oldValue < 180) {
                    EXPECT_TRUE(changed) << "sampled cell (" << x << "," << y << ")";
                }
                distinct = distinct && times <= 1;
                sampledFood += times == 1 && tile.IsFood() ? tile.Value : 0;
            }
        }
        if (distinct) {
            ++framesWithDistinctSample;
            EXPECT_EQ(report.Food, sampledFood) << "frame " << frame;
        }
    }
    ASSERT_GT(framesWithDistinctSample, 0);
}

// The figure counts the tile in the cell after its step: weed turned into food
// adds its new amount 1, food turned into weed adds nothing.
TEST(FrameTest, FoodFigureCountsTheTileLeftAfterTheStep) {
    Match match(4);
    Arena &arena = match.World;
    GenerateNew(arena);
    for (int32_t i = 0; i < kCellCount; ++i) {
        // Full weed neither grows nor counts.
        arena.SetGround(CellAt(i), std::make_unique<TWeed>(arena, 180));
    }
    const std::vector<TCell> sample = NextSample(arena);
    // Three sampled cells whose 3 x 3 neighbourhoods hold no other sampled
    // cell and do not touch each other.
    std::vector<TCell> chosen;
    for (const TCell &cell : sample) {
        bool alone = TimesSampled(sample, cell) == 1;
        for (const TCell &other : sample) {
            const bool near =
                CellDistance(cell, other) <= 2 && (other.X != cell.X || other.Y != cell.Y);
            alone = alone && !near;
        }
        for (const TCell &taken : chosen) {
            alone = alone && CellDistance(cell, taken) > 4;
        }
        if (alone && chosen.size() < 3) {
            chosen.push_back(cell);
        }
    }
    ASSERT_EQ(chosen.size(), 3U);
    const TCell weedTurning = chosen[0];
    const TCell foodTurning = chosen[1];
    const TCell foodGrowing = chosen[2];
    // Empty weed among full food turns into food 1.
    for (int32_t dx = -1; dx <= 1; ++dx) {
        for (int32_t dy = -1; dy <= 1; ++dy) {
            SetGround(arena, {WrapCoord(weedTurning.X + dx), WrapCoord(weedTurning.Y + dy)},
                      GroundKind::Food, 180);
        }
    }
    SetGround(arena, weedTurning, GroundKind::Weed, 0);
    // Empty food among full weed turns into weed 1.
    SetGround(arena, foodTurning, GroundKind::Food, 0);
    // Food 100 among weed grows by the least step, 2.
    SetGround(arena, foodGrowing, GroundKind::Food, 100);

    const FrameReport report = RunFrame(arena);

    EXPECT_EQ(report.Food, 1 + 0 + 102);
    EXPECT_TRUE(arena.GroundAt(weedTurning).IsFood());
    EXPECT_EQ(arena.GroundAt(weedTurning).Value, 1);
    EXPECT_FALSE(arena.GroundAt(foodTurning).IsFood());
    EXPECT_EQ(arena.GroundAt(foodTurning).Value, 1);
    EXPECT_EQ(arena.GroundAt(foodGrowing).Value, 102);
}

// The walker moves from its home into the next cell of the column, which the
// ant pass visits right after; there it must be passed over.
TEST(FrameTest, AntMovingIntoTheNextCellOfItsColumnIsSteppedOnce) {
    Match match(2);
    Arena &arena = match.World;
    LoadColony(match, 0, "frame_south_walker");
    GenerateNew(arena);
    for (int32_t frame = 1; frame <= 2; ++frame) {
        const FrameReport report = RunFrame(arena);
        const TAnt *ant = arena.AntOn({kHome0.X, kHome0.Y + frame});
        ASSERT_NE(ant, nullptr) << "frame " << frame;
        EXPECT_EQ(ant->Age, frame);
        EXPECT_EQ(ant->LastStep, frame);
        EXPECT_EQ(ant->Energy, 1000 - 10 * frame);
        EXPECT_EQ(report.ColonyTotals[0].Count, 1);
        EXPECT_EQ(report.ColonyTotals[0].EnergySum, 1000 - 10 * frame);
    }
}

// 1000 energy at 10 upkeep a step: alive with 10 after step 99, gone in step
// 100, without a log line.
TEST(FrameTest, AntThatDoesNothingDiesInItsHundredthStep) {
    Match match(3);
    Arena &arena = match.World;
    LoadColony(match, 0, "idle");
    GenerateNew(arena);
    FrameReport report;
    for (int frame = 1; frame <= 99; ++frame) {
        report = RunFrame(arena);
    }
    ASSERT_NE(arena.AntOn(kHome0), nullptr);
    EXPECT_EQ(arena.AntOn(kHome0)->Energy, 10);
    EXPECT_EQ(report.ColonyTotals[0].Count, 1);
    EXPECT_EQ(report.ColonyTotals[0].EnergySum, 10);

    report = RunFrame(arena);
    EXPECT_EQ(arena.AntOn(kHome0), nullptr);
    EXPECT_EQ(report.ColonyTotals[0].Count, 0);
    EXPECT_EQ(report.ColonyTotals[0].EnergySum, 0);
    EXPECT_TRUE(arena.Log.Lines().empty());
}

// Totals count a colony's ants that came out of their step alive plus its
// eggs left after pruning; another colony's eggs do not count for it.
TEST(FrameTest, TotalsCountLiveAntsAndRemainingEggsPerColony) {
    Match match(6);
    Arena &arena = match.World;
    LoadColony(match, 0, "idle");
    LoadColony(match, 1, "frame_south_walker");
    GenerateNew(arena);
    RunFrame(arena); // the home ants: 990 each
    arena.PlaceAnt(TCell{40, 40}, std::make_unique<TAnt>(arena, 300, 0));
    arena.PlaceAnt(TCell{41, 41}, std::make_unique<TAnt>(arena, 500, 0));
    arena.EggList.Add(std::make_unique<TEgg>(arena, 100, 0, TCell{2, 2})); // keeps 80
    arena.EggList.Add(std::make_unique<TEgg>(arena, 250, 0, TCell{3, 3})); // keeps 200
    auto expiring = std::make_unique<TEgg>(arena, 50, 0, TCell{4, 4});
    expiring->Value = 1;
    arena.EggList.Add(std::move(expiring));
    for (int i = 0; i < 3; ++i) {
        arena.EggList.Add(std::make_unique<TEgg>(arena, 1000, 1, TCell{6, 6})); // keeps 800
    }

    const FrameReport report = RunFrame(arena);

    EXPECT_EQ(report.ColonyTotals[0].Count, 5);
    EXPECT_EQ(report.ColonyTotals[0].EnergySum, 980 + 290 + 490 + 80 + 200);
    EXPECT_EQ(report.ColonyTotals[1].Count, 4);
    EXPECT_EQ(report.ColonyTotals[1].EnergySum, 980 + 3 * 800);
    EXPECT_EQ(report.ColonyTotals[2].Count, 0);
    ASSERT_EQ(arena.EggList.Count(), 5);
    for (const auto &egg : arena.EggList) {
        EXPECT_FALSE(egg->Expired);
        EXPECT_FALSE(egg->Position.X == 4 && egg->Position.Y == 4);
    }
    // The hatchling of the expired egg is not stepped, so not counted, yet.
    ASSERT_NE(arena.AntOn({4, 4}), nullptr);
    EXPECT_EQ(arena.AntOn({4, 4})->Age, 0);
}

// The totals are taken as each ant comes out of its own step: an ant beaten
// later in the same frame still counts for its colony in that frame.
TEST(FrameTest, AntBeatenAfterItsOwnStepStillCountsInThatFrame) {
    Match match(4);
    Arena &arena = match.World;
    LoadColony(match, 0, "idle");
    LoadColony(match, 1, "frame_south_walker");
    CoverGround<TFood>(arena, 100);
    // The column is visited from row 0 down: the idle ant steps first, then
    // the walker at the bottom row steps south across the edge onto it.
    PlaceAnt(arena, {10, 0}, 0, 100);
    const TAnt &walker = PlaceAnt(arena, {10, kFieldSize - 1}, 1, 1000);

    const FrameReport report = RunFrame(arena);

    EXPECT_EQ(arena.AntOn({10, 0}), &walker);
    EXPECT_EQ(report.ColonyTotals[0].Count, 1);
    EXPECT_EQ(report.ColonyTotals[0].EnergySum, 90);
    EXPECT_EQ(report.ColonyTotals[1].Count, 1);
    EXPECT_EQ(report.ColonyTotals[1].EnergySum, 990);
}

// The food figure adds the food of every draw: a cell drawn twice in one
// frame counts twice. Full food cells do not grow, so every draw finds 180.
TEST(FrameTest, CellSampledTwiceCountsTwiceInTheFoodFigure) {
    uint64_t seed = 1;
    for (;; ++seed) {
        RandomSource draws(seed);
        std::vector<int32_t> cells;
        for (int i = 0; i < kGroundSamples; ++i) {
            const auto x = static_cast<int32_t>(draws.Random(kFieldSize));
            const auto y = static_cast<int32_t>(draws.Random(kFieldSize));
            cells.push_back(CellIndex(x, y));
        }
        std::sort(cells.begin(), cells.end());
        if (std::adjacent_find(cells.begin(), cells.end()) != cells.end()) {
            break;
        }
    }
    Match match(seed);
    Arena &arena = match.World;
    CoverGround<TFood>(arena, kMaxGroundAmount);

    const FrameReport report = RunFrame(arena);

    EXPECT_EQ(report.Food, kGroundSamples * kMaxGroundAmount) << "seed " << seed;
}

} // namespace
} // namespace formicor::test
