// Eggs in the frame: the countdown from the frame of laying, the three ways a
// hatch can end, and what a hatchling starts with.
#include "colony_loading.h"
#include "core/frame.h"
#include "core/match.h"
#include "core/world/arena.h"
#include "core/world/arena_generation.h"
#include "core/world/teams.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace formicor::test {
namespace {

constexpr TCell kHome0 = TeamHomes[0]; // (18, 13)

// The egg layers of slots 0 and 1 each lay one egg of 150 in frame 1 (the
// frame right after generation) and then walk away from it.
class EggLayingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        LoadColony(match, 0, "frame_egg_layer");
        LoadColony(match, 1, "frame_egg_layer");
        GenerateNew(arena);
    }
    Match match{8};
    Arena &arena = match.World;
};

TEST_F(EggLayingTest, EggCountsDownFromItsOwnFrameAndHatchesTwelveFramesLater) {
    FrameReport report = RunFrame(arena);
    ASSERT_EQ(arena.EggList.Count(), 2);
    EXPECT_EQ(arena.EggList[0].Value, 12);
    EXPECT_EQ(arena.EggList[0].Energy, 120);
    // Parent after laying and its upkeep, plus the egg.
    EXPECT_EQ(report.ColonyTotals[0].Count, 2);
    EXPECT_EQ(report.ColonyTotals[0].EnergySum, 840 + 120);

    for (int32_t frame = 2; frame <= 12; ++frame) {
        report = RunFrame(arena);
        ASSERT_EQ(arena.EggList.Count(), 2) << "frame " << frame;
        EXPECT_EQ(arena.EggList[0].Value, 13 - frame);
        EXPECT_EQ(arena.AntOn(kHome0), nullptr) << "frame " << frame;
    }

    report = RunFrame(arena);
    // Both eggs expired in this frame and both are gone; neither they nor the
    // unstepped hatchlings count.
    EXPECT_EQ(arena.EggList.Count(), 0);
    EXPECT_EQ(report.ColonyTotals[0].Count, 1);
    EXPECT_EQ(report.ColonyTotals[0].EnergySum, 840 - 12 * 10);
    const std::vector<std::string> expected = {"Egg at [18,13] of EggLayer came out",
                                               "Egg at [37,51] of EggLayer came out"};
    EXPECT_EQ(arena.Log.Lines(), expected);
}

TEST_F(EggLayingTest, HatchlingStartsWithTheEggsEnergyAndMemory) {
    for (int frame = 1; frame <= 13; ++frame) {
        RunFrame(arena);
    }
    const TAnt *hatchling = arena.AntOn(kHome0);
    ASSERT_NE(hatchling, nullptr);
    EXPECT_EQ(hatchling->Team, 0);
    EXPECT_EQ(hatchling->Energy, 120);
    EXPECT_EQ(hatchling->Age, 0);
    EXPECT_EQ(hatchling->Aggression, 1);
    EXPECT_EQ(hatchling->KCount, 0);
    EXPECT_EQ(hatchling->LastStep, 0);
    // The block the parent passed to LayEgg: a mark, then 3i + 1.
    EXPECT_EQ(hatchling->Memory.Bytes[0], 2);
    for (int i = 1; i < 128; ++i) {
        ASSERT_EQ(hatchling->Memory.Bytes[i], static_cast<uint8_t>(3 * i + 1)) << "byte " << i;
    }

    const FrameReport report = RunFrame(arena);
    ASSERT_EQ(arena.AntOn(kHome0), hatchling);
    EXPECT_EQ(hatchling->Age, 1);
    EXPECT_EQ(hatchling->Energy, 110);
    EXPECT_EQ(report.ColonyTotals[0].Count, 2);
}

// LayEgg(-100) gives an egg of -80; its hatchling dies in its first step.
TEST(EggFrameTest, NegativeEnergyEggHatchesIntoAntThatDiesInItsFirstStep) {
    Match match(9);
    Arena &arena = match.World;
    LoadColony(match, 0, "frame_negative_egg");
    GenerateNew(arena);
    for (int frame = 1; frame <= 13; ++frame) {
        RunFrame(arena);
    }
    const TAnt *hatchling = arena.AntOn(kHome0);
    ASSERT_NE(hatchling, nullptr);
    EXPECT_EQ(hatchling->Energy, -80);
    EXPECT_EQ(hatchling->Age, 0);

    const FrameReport report = RunFrame(arena);
    EXPECT_EQ(arena.AntOn(kHome0), nullptr);
    // Only the parent: 1000 + 100 for the egg, minus 14 upkeeps.
    EXPECT_EQ(report.ColonyTotals[0].Count, 1);
    EXPECT_EQ(report.ColonyTotals[0].EnergySum, 1100 - 140);
    const std::vector<std::string> expected = {"Egg at [18,13] of NegativeEgg came out"};
    EXPECT_EQ(arena.Log.Lines(), expected);
}

// Eggs put on the field by hand, with one frame left on their countdown. Team
// 0 is "Idle", whose home ant stays on (18, 13); team 1 is "SouthWalker".
struct HatchCase {
    const char *name;
    struct Egg {
        uint8_t team;
        TCell cell;
    };
    std::vector<Egg> eggs;
    std::vector<std::string> lines;
    enum class After { Hatchling, HomeAntStays, Empty } after;
    uint8_t hatchlingTeam = 0;
};

void PrintTo(const HatchCase &hatch, std::ostream *out) {
    *out << hatch.name;
}

class HatchTest : public ::testing::TestWithParam<HatchCase> {};

TEST_P(HatchTest, HatchEndsAsTheCellAllows) {
    const HatchCase &hatch = GetParam();
    Match match(10);
    Arena &arena = match.World;
    LoadColony(match, 0, "idle");
    LoadColony(match, 1, "frame_south_walker");
    GenerateNew(arena);
    RunFrame(arena);
    TAnt *homeAnt = arena.AntOn(kHome0);
    ASSERT_NE(homeAnt, nullptr);
    TAntMemory memory{};
    memory.Bytes[5] = 55;
    for (const HatchCase::Egg &egg : hatch.eggs) {
        auto tile = std::make_unique<TEgg>(arena, 200, egg.team, egg.cell);
        tile->Value = 1;
        tile->Memory = memory;
        arena.EggList.Add(std::move(tile));
    }

    RunFrame(arena);

    EXPECT_EQ(arena.Log.Lines(), hatch.lines);
    EXPECT_EQ(arena.EggList.Count(), 0);
    const TAnt *there = arena.AntOn(hatch.eggs.front().cell);
    switch (hatch.after) {
    case HatchCase::After::Hatchling:
        ASSERT_NE(there, nullptr);
        EXPECT_EQ(there->Team, hatch.hatchlingTeam);
        EXPECT_EQ(there->Energy, 160);
        EXPECT_EQ(there->Age, 0);
        EXPECT_EQ(there->Memory.Bytes[5], 55);
        break;
    case HatchCase::After::HomeAntStays:
        EXPECT_EQ(there, homeAnt);
        EXPECT_EQ(homeAnt->Age, 2);
        break;
    case HatchCase::After::Empty:
        EXPECT_EQ(there, nullptr);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, HatchTest,
    ::testing::Values(
        HatchCase{"EmptyCell",
                  {{1, {5, 5}}},
                  {"Egg at [5,5] of SouthWalker came out"},
                  HatchCase::After::Hatchling,
                  1},
        HatchCase{"AntOfAnotherColonyInPlace",
                  {{1, kHome0}},
                  {"Egg at [18,13] of SouthWalker didnt come out because of an ant of Idle "
                   "already in place"},
                  HatchCase::After::HomeAntStays},
        HatchCase{"AntOfItsOwnColonyInPlace",
                  {{0, kHome0}},
                  {"Egg at [18,13] of Idle didnt come out because of an ant of Idle already "
                   "in place"},
                  HatchCase::After::HomeAntStays},
        HatchCase{"FreshAntOfAnotherColony",
                  {{0, {5, 5}}, {1, {5, 5}}},
                  {"Egg at [5,5] of Idle came out",
                   "Egg at [5,5] of SouthWalker didnt come out because of an fresh ant of Idle "
                   "(killed) already in place"},
                  HatchCase::After::Empty},
        HatchCase{"FreshAntOfItsOwnColony",
                  {{1, {5, 5}}, {1, {5, 5}}},
                  {"Egg at [5,5] of SouthWalker came out",
                   "Egg at [5,5] of SouthWalker didnt come out because of an fresh ant of "
                   "SouthWalker (killed) already in place"},
                  HatchCase::After::Empty}),
    [](const ::testing::TestParamInfo<HatchCase> &info) { return info.param.name; });

} // namespace
} // namespace formicor::test
