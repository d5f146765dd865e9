// A fault inside a plug-in ends the frame where it happens; the next frame
// runs in full.
#include "colonies/fault_modes.h"
#include "colony_loading.h"
#include "core/frame.h"
#include "core/match.h"
#include "core/world/arena.h"
#include "core/world/arena_generation.h"
#include "core/world/teams.h"

#include <gtest/gtest.h>

#include <string>

namespace formicor::test {
namespace {

// Scan order of the homes: team 4 (12, 28) before team 0 (18, 13) before team
// 1 (37, 51). Team 0 faults in its third step, that is in frame 3.
TEST(PluginFaultFrameTest, FaultEndsTheFrameAndTheNextFrameRunsNormally) {
    Match match(12);
    Arena &arena = match.World;
    LoadColony(match, 4, "idle");
    LoadColony(match, 0, "frame_fault_third_step");
    LoadColony(match, 1, "frame_egg_layer");
    GenerateNew(arena);
    RunFrame(arena);
    RunFrame(arena);
    TAnt *before = arena.AntOn(TeamHomes[4]);
    TAnt *faulting = arena.AntOn(TeamHomes[0]);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(faulting, nullptr);
    ASSERT_EQ(arena.EggList.Count(), 1);
    TAnt *after = nullptr;
    arena.ForEachAnt([&](TAnt &ant) {
        if (ant.Team == 1) {
            after = &ant;
        }
    });
    ASSERT_NE(after, nullptr);

    const FrameReport faulted = RunFrame(arena);
    ASSERT_TRUE(faulted.Faulted()) << "frame 3 ended without a fault";
    EXPECT_NE(faulted.Fault.find("FaultsThirdStep"), std::string::npos) << faulted.Fault;
    EXPECT_EQ(faulted.StepCount, 3);
    EXPECT_EQ(arena.StepCount, 3);
    // The ant before the faulting one and the faulting one began their steps.
    EXPECT_EQ(faulted.AntSteps, 2);
    EXPECT_EQ(before->Age, 3);
    // The faulting step ended before the upkeep and before LastStep was set.
    EXPECT_EQ(faulting->Age, 3);
    EXPECT_EQ(faulting->Energy, 980);
    EXPECT_EQ(faulting->LastStep, 2);
    // The rest of the ant pass and the egg pass were skipped.
    EXPECT_EQ(after->Age, 2);
    EXPECT_EQ(arena.EggList[0].Value, 11);

    const FrameReport report = RunFrame(arena);
    EXPECT_EQ(report.StepCount, 4);
    EXPECT_EQ(report.AntSteps, 3);
    EXPECT_EQ(faulting->Age, 4);
    EXPECT_EQ(faulting->Energy, 970);
    EXPECT_EQ(after->Age, 3);
    ASSERT_EQ(arena.EggList.Count(), 1);
    EXPECT_EQ(arena.EggList[0].Value, 10);
    EXPECT_EQ(report.ColonyTotals[0].Count, 1);
    EXPECT_EQ(report.ColonyTotals[0].EnergySum, 970);
    EXPECT_EQ(report.ColonyTotals[1].Count, 2);
    EXPECT_EQ(report.ColonyTotals[4].Count, 1);
}

// An ant that faults on every call ends every frame at itself: the ant
// before it plays each frame, the one after it never does, and the faulting
// ant is never charged its upkeep.
TEST(PluginFaultFrameTest, AnAntThatFaultsInEveryCallEndsEveryFrame) {
    Match match(12);
    Arena &arena = match.World;
    LoadColony(match, 4, "idle");
    LoadColony(match, 0, "fault_null");
    LoadColony(match, 1, "idle");
    GenerateNew(arena);
    TAnt *before = arena.AntOn(TeamHomes[4]);
    TAnt *faulting = arena.AntOn(TeamHomes[0]);
    TAnt *after = arena.AntOn(TeamHomes[1]);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(faulting, nullptr);
    ASSERT_NE(after, nullptr);
    faulting->Memory.Bytes[FAULT_MODE_OFFSET] = FAULT_MODE_AT_ONCE;
    const int32_t beforeEnergy = before->Energy;
    const int32_t faultingEnergy = faulting->Energy;
    const int32_t afterAge = after->Age;
    const int32_t afterEnergy = after->Energy;

    constexpr int kFrames = 5;
    for (int frame = 1; frame <= kFrames; ++frame) {
        const FrameReport report = RunFrame(arena);
        ASSERT_TRUE(report.Faulted()) << "frame " << frame;
        EXPECT_NE(report.Fault.find("signal SIGSEGV"), std::string::npos) << report.Fault;
        EXPECT_EQ(report.AntSteps, 2) << "frame " << frame;
        EXPECT_EQ(faulting->LastStep, 0) << "frame " << frame;
    }
    EXPECT_EQ(before->Energy, beforeEnergy - kFrames * 10);
    EXPECT_EQ(faulting->Energy, faultingEnergy);
    EXPECT_EQ(after->Age, afterAge);
    EXPECT_EQ(after->Energy, afterEnergy);
}

} // namespace
} // namespace formicor::test
