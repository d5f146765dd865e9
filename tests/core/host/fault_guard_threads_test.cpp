// The time limit holds for every thread's guarded calls at once: each thread
// is watched on its own, so two overlong calls are both ended.
#include "core/host/fault_guard.h"
#include "probe_arena.h"
#include "support/scoped_call_time_limit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace formicor::test {
namespace {

// A call that never returns by itself.
std::string SpinUnderGuard() {
    std::atomic<bool> forever{true};
    auto spin = [&] {
        while (forever.load(std::memory_order_relaxed)) {
        }
    };
    return RunGuardedCall(spin);
}

TEST(FaultGuardThreads, OverlongCallsOnTwoThreadsAreBothEnded) {
    const ScopedCallTimeLimit limit{kShortCallTimeLimitMs};
    std::string first;
    std::string second;
    std::thread other([&] { second = SpinUnderGuard(); });
    first = SpinUnderGuard();
    other.join();
    EXPECT_EQ(first, "no return within the time limit of 300 ms");
    EXPECT_EQ(second, "no return within the time limit of 300 ms");
}

} // namespace
} // namespace formicor::test
