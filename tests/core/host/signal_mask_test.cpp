// A call ended by a jump leaves the thread's signal mask as it was before
// the call, whatever the colony blocked before it faulted.
#include "core/frame.h"
#include "core/host/ai_slots.h"
#include "core/match.h"
#include "probe_arena.h"

#include <gtest/gtest.h>

#include <csignal>

namespace formicor::test {
namespace {

sigset_t CurrentMask() {
    sigset_t mask;
    sigemptyset(&mask);
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    return mask;
}

TEST(SignalMaskTest, FaultAfterBlockingSignalsLeavesTheMaskAsItWas) {
    Match match{5};
    Arena &arena = match.World;
    RecordingSink sink;
    LoadSlots(match.Slots, ColonyFolder(), {TestColonyFile("fault_mask_change")}, sink);
    ASSERT_TRUE(match.Slots[0].IsLoaded());
    CoverGround<TFood>(arena, 100);
    arena.FillScent(kNoScent);
    PlaceAnt(arena, TCell{10, 10}, 0);

    const sigset_t before = CurrentMask();
    ASSERT_FALSE(sigismember(&before, SIGUSR1));
    for (int round = 0; round < 2; ++round) {
        const FrameReport report = RunFrame(arena);
        ASSERT_TRUE(report.Faulted());
        EXPECT_NE(report.Fault.find("SIGSEGV"), std::string::npos) << report.Fault;
        const sigset_t after = CurrentMask();
        for (int signal = 1; signal < NSIG; ++signal) {
            EXPECT_EQ(sigismember(&after, signal), sigismember(&before, signal))
                << "signal " << signal << " in round " << round;
        }
    }
}

} // namespace
} // namespace formicor::test
