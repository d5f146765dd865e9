// Faults inside a plug-in's ExecAI end the frame with a fault report that
// names the plug-in and the fault; the arena stays consistent and the next
// frames run.
#include "colonies/fault_modes.h"
#include "core/frame.h"
#include "core/host/ai_slots.h"
#include "core/match.h"
#include "probe_arena.h"
#include "support/scoped_time_limit.h"

#include <gtest/gtest.h>

namespace formicor::test {
namespace {

struct FaultCase {
    const char *Colony;
    uint8_t Mode;
    const char *Described; // what the message says of the fault
};

void PrintTo(const FaultCase &fault, std::ostream *out) {
    *out << fault.Colony << " in mode " << int(fault.Mode);
}

const FaultCase kFaults[] = {
    {"fault_null", FAULT_MODE_AT_ONCE,
     "SIGSEGV (invalid memory access) at address 0x0, code at "
     "fault_null.so+0x"},
    {"fault_divide", FAULT_MODE_AT_ONCE, "SIGFPE"},
    {"fault_throw", FAULT_MODE_AT_ONCE, "C++ exception: thrown by fault_throw"},
    {"fault_throw", FAULT_MODE_OTHER, "C++ exception of unknown type"},
    {"fault_abort", FAULT_MODE_AT_ONCE, "signal SIGABRT"},
    {"fault_abort", FAULT_MODE_OTHER, "signal SIGABRT"},
    {"fault_hang", FAULT_MODE_AT_ONCE, "no return within the time limit of 300 ms"},
    {"fault_hang", FAULT_MODE_OTHER, "no return within the time limit of 300 ms"},
};

// Team 0 holds the faulting colony, team 1 the C probe. Probe ants stand at
// (5, 5), which the frame reaches before the faulting ant at (10, 10), and
// at (20, 20), which it reaches after.
class PluginFaultTest : public testing::Test, public testing::WithParamInterface<FaultCase> {
  protected:
    PluginFaultTest() {
        LoadSlots(match.Slots, ColonyFolder(),
                  {TestColonyFile(GetParam().Colony), TestColonyFile("c_probe")}, sink);
        CoverGround<TFood>(arena, 100);
        arena.FillScent(kNoScent);
        faulty = &PlaceAnt(arena, TCell{10, 10}, 0, 1000, 0);
        before = &PlaceAnt(arena, TCell{5, 5}, 1, 1000, 1);
        after = &PlaceAnt(arena, TCell{20, 20}, 1, 1000, 1);
    }

    void SetUp() override {
        ASSERT_TRUE(match.Slots[0].IsLoaded());
        ASSERT_TRUE(match.Slots[1].IsLoaded());
    }

    // Runs a frame that must fault and returns the fault's message.
    std::string FaultingFrame() {
        faulty->Memory.Bytes[FAULT_MODE_OFFSET] = GetParam().Mode;
        const FrameReport report = RunFrame(arena);
        EXPECT_TRUE(report.Faulted()) << "the frame did not fault";
        return report.Fault;
    }

    const ScopedCallTimeLimit limit{kShortCallTimeLimitMs};
    Match match{5};
    Arena &arena = match.World;
    RecordingSink sink;
    TAnt *faulty = nullptr;
    TAnt *before = nullptr;
    TAnt *after = nullptr;
};

TEST_P(PluginFaultTest, FaultEndsTheFrameWithAMessageNamingPluginAndFault) {
    const std::string message = FaultingFrame();
    EXPECT_NE(message.find(TestColonyFile(GetParam().Colony)), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().Described), std::string::npos) << message;
    EXPECT_NE(message.find("ExecAI"), std::string::npos) << message;
    EXPECT_NE(message.find("; its ant was at cell (10, 10)."), std::string::npos) << message;
}

TEST_P(PluginFaultTest, ArenaStaysConsistentAndTheUpkeepIsNotCharged) {
    FaultingFrame();
    EXPECT_EQ(arena.AntOn(TCell{10, 10}), faulty);
    EXPECT_EQ(faulty->Position, (TCell{10, 10}));
    EXPECT_EQ(faulty->Energy, 1000);
    EXPECT_FALSE(faulty->Expired);
    // The ant before it was stepped; the rest of the pass was skipped.
    EXPECT_EQ(before->Energy, 990);
    EXPECT_EQ(CallsOf(before->Memory), 1);
    EXPECT_EQ(after->Energy, 1000);
    EXPECT_EQ(CallsOf(after->Memory), 0);
}

using FaultAfterMoveTest = PluginFaultTest;

TEST_P(FaultAfterMoveTest, MoveBeforeTheFaultStands) {
    faulty->Direction = 0;
    faulty->Memory.Bytes[FAULT_MODE_OFFSET] = FAULT_MODE_AFTER_MOVE;
    EXPECT_TRUE(RunFrame(arena).Faulted());
    EXPECT_EQ(arena.AntOn(TCell{10, 10}), nullptr);
    EXPECT_EQ(arena.AntOn(TCell{10, 9}), faulty);
    EXPECT_EQ(faulty->Position, (TCell{10, 9}));
    EXPECT_EQ(faulty->Energy, 1000);
}

// The ant loses the fight its move starts, leaves the field and then faults:
// the frame frees it on its way out, and the winner carries on.
TEST_P(FaultAfterMoveTest, AntBeatenBeforeTheFaultIsGone) {
    faulty->Direction = 1;
    faulty->Memory.Bytes[FAULT_MODE_OFFSET] = FAULT_MODE_AFTER_MOVE;
    TAnt *winner = &PlaceAnt(arena, TCell{11, 10}, 1, 1000, 1);
    winner->Aggression = 5;
    EXPECT_TRUE(RunFrame(arena).Faulted());
    EXPECT_EQ(arena.AntOn(TCell{10, 10}), nullptr);
    EXPECT_EQ(arena.AntOn(TCell{11, 10}), winner);
    EXPECT_EQ(arena.Log.Lines(),
              std::vector<std::string>{"Ant of " + TestColonyFile(GetParam().Colony) +
                                       " lost fight against ant of C Probe (1000 vs 5000) at "
                                       "[11,10]"});
    EXPECT_FALSE(RunFrame(arena).Faulted());
    EXPECT_EQ(winner->Energy, 1000 - 22);
}

TEST_P(PluginFaultTest, LaterCallsAndFramesWork) {
    FaultingFrame();
    FaultingFrame();
    faulty->Memory.Bytes[FAULT_MODE_OFFSET] = FAULT_MODE_NONE;
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FALSE(RunFrame(arena).Faulted());
    }
    EXPECT_EQ(faulty->Memory.Bytes[FAULT_CALLS_OFFSET], 3);
    EXPECT_EQ(faulty->Energy, 970);
    EXPECT_EQ(after->Energy, 970);
    EXPECT_EQ(CallsOf(after->Memory), 3);
    EXPECT_EQ(arena.StepCount, 5);
}

// The symbol around the faulting code, where the library exports one.
// An arena of food only, with the colony of that name in slot 0.
void LoadOnFood(Match &match, const std::string &colony) {
    RecordingSink sink;
    LoadSlots(match.Slots, ColonyFolder(), {TestColonyFile(colony)}, sink);
    CoverGround<TFood>(match.World, 100);
    match.World.FillScent(kNoScent);
}

TEST(PluginFaultReportTest, NamesTheExportedSymbolOfTheFaultingCode) {
    Match match{5};
    Arena &arena = match.World;
    LoadOnFood(match, "fault_null");
    ASSERT_NE(match.Slots[0].Module, nullptr);
    PlaceAnt(arena, TCell{3, 4}, 0).Memory.Bytes[FAULT_MODE_OFFSET] = FAULT_MODE_AT_ONCE;
    const FrameReport report = RunFrame(arena);
    EXPECT_NE(report.Fault.find("code at fault_null.so+0x"), std::string::npos) << report.Fault;
    EXPECT_NE(report.Fault.find(" (ExecAI+0x"), std::string::npos) << report.Fault;
    EXPECT_NE(report.Fault.find("its ant was at cell (3, 4)."), std::string::npos) << report.Fault;
}

// The colony keeps the table of the first ant it drives and calls it from
// the next one. That first ant dies in its own step (it has too little energy
// for its upkeep) and is freed at once: the call must be a fault that never
// reads the dead ant.
TEST(StaleTableTest, OperationThroughAnotherAntsTableIsAFault) {
    Match match{5};
    Arena &arena = match.World;
    LoadOnFood(match, "fault_stale_table");
    ASSERT_NE(match.Slots[0].Module, nullptr);
    PlaceAnt(arena, TCell{5, 5}, 0, 5);
    TAnt *survivor = &PlaceAnt(arena, TCell{20, 20}, 0);

    const FrameReport report = RunFrame(arena);
    EXPECT_EQ(arena.AntOn(TCell{5, 5}), nullptr) << "the first ant did not die";
    ASSERT_TRUE(report.Faulted());
    EXPECT_NE(report.Fault.find("an operation called through the table of an ant that is not "
                                "being stepped"),
              std::string::npos)
        << report.Fault;
    EXPECT_NE(report.Fault.find("cell (20, 20)"), std::string::npos) << report.Fault;
    // The operation never returned to the colony.
    EXPECT_EQ(survivor->Memory.Bytes[1], 0);
    EXPECT_EQ(survivor->Energy, 1000);
}

std::string CaseName(const testing::TestParamInfo<FaultCase> &info) {
    return std::string(info.param.Colony) + "_" + std::to_string(info.param.Mode);
}

INSTANTIATE_TEST_SUITE_P(Faults, PluginFaultTest, testing::ValuesIn(kFaults), CaseName);
// Each colony once: they all move the same way before their fault.
INSTANTIATE_TEST_SUITE_P(Faults, FaultAfterMoveTest,
                         testing::ValuesIn(std::begin(kFaults), std::begin(kFaults) + 3), CaseName);

} // namespace
} // namespace formicor::test
