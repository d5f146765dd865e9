// Faults inside a plug-in's ExecAI end the frame with a PluginFault that
// names the plug-in and the fault; the arena stays consistent and the next
// frames run.
#include "ai_slots.h"
#include "fault_modes.h"
#include "frame.h"
#include "plugin_fault.h"
#include "probe_arena.h"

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
    {"fault_null", FAULT_MODE_AT_ONCE, "SIGSEGV"},
    {"fault_divide", FAULT_MODE_AT_ONCE, "SIGFPE"},
    {"fault_throw", FAULT_MODE_AT_ONCE, "C++ exception: thrown by fault_throw"},
    {"fault_throw", FAULT_MODE_OTHER, "C++ exception of unknown type"},
};

// Team 0 holds the faulting colony, team 1 the C probe. Probe ants stand at
// (5, 5), which the frame reaches before the faulting ant at (10, 10), and
// at (20, 20), which it reaches after.
class PluginFaultTest : public testing::Test, public testing::WithParamInterface<FaultCase> {
  protected:
    PluginFaultTest() {
        LoadSlots(arena.AISlots, ColonyFolder(),
                  {TestColonyFile(GetParam().Colony), TestColonyFile("c_probe")}, sink);
        CoverGround<TFood>(arena, 100);
        arena.ScentGrid.fill(kNoScent);
        faulty = &PlaceAnt(arena, TCell{10, 10}, 0, 1000, 0);
        before = &PlaceAnt(arena, TCell{5, 5}, 1, 1000, 1);
        after = &PlaceAnt(arena, TCell{20, 20}, 1, 1000, 1);
    }

    void SetUp() override {
        ASSERT_TRUE(arena.AISlots[0].IsLoaded());
        ASSERT_TRUE(arena.AISlots[1].IsLoaded());
    }

    // Runs a frame that must fault and returns the fault's message.
    std::string FaultingFrame() {
        faulty->Memory.Bytes[FAULT_MODE_OFFSET] = GetParam().Mode;
        try {
            RunFrame(arena);
        } catch (const PluginFault &fault) {
            return fault.what();
        }
        ADD_FAILURE() << "the frame did not fault";
        return {};
    }

    Arena arena{5};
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
    EXPECT_THROW(RunFrame(arena), PluginFault);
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
    EXPECT_THROW(RunFrame(arena), PluginFault);
    EXPECT_EQ(arena.AntOn(TCell{10, 10}), nullptr);
    EXPECT_EQ(arena.AntOn(TCell{11, 10}), winner);
    EXPECT_EQ(arena.Log.Lines(),
              std::vector<std::string>{"Ant of " + TestColonyFile(GetParam().Colony) +
                                       " lost fight against ant of C Probe (1000 vs 5000) at "
                                       "[11,10]"});
    EXPECT_NO_THROW(RunFrame(arena));
    EXPECT_EQ(winner->Energy, 1000 - 22);
}

TEST_P(PluginFaultTest, LaterCallsAndFramesWork) {
    FaultingFrame();
    FaultingFrame();
    faulty->Memory.Bytes[FAULT_MODE_OFFSET] = FAULT_MODE_NONE;
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_NO_THROW(RunFrame(arena));
    }
    EXPECT_EQ(faulty->Memory.Bytes[FAULT_CALLS_OFFSET], 3);
    EXPECT_EQ(faulty->Energy, 970);
    EXPECT_EQ(after->Energy, 970);
    EXPECT_EQ(CallsOf(after->Memory), 3);
    EXPECT_EQ(arena.StepCount, 5);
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
