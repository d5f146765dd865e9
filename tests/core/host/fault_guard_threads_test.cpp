// The time limit holds for every thread's guarded calls at once: each thread
// is watched on its own, so two overlong calls are both ended.
#include "core/host/fault_guard.h"
#include "core/host/plugin_library.h"
#include "probe_arena.h"
#include "support/scoped_time_limit.h"

#include <formicor/plugin_api.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace formicor::test {
namespace {

// A call of the colony's ExecAI, which never returns by itself.
std::string SpinUnderGuard(TExecAIProc entry) {
    TAntApi api{};
    TAntMemory memory{};
    auto spin = [&] { entry(api, &memory); };
    return RunGuardedCall(spin);
}

TEST(FaultGuardThreads, OverlongCallsOnTwoThreadsAreBothEnded) {
    const ScopedCallTimeLimit limit{kShortCallTimeLimitMs};
    std::string error;
    const LibraryHandle library =
        OpenLibrary((ColonyFolder() / TestColonyFile("fault_spin")).string(), error);
    ASSERT_NE(library, nullptr) << error;
    const auto entry = reinterpret_cast<TExecAIProc>(FindSymbol(library, "ExecAI", error));
    ASSERT_NE(entry, nullptr) << error;
    std::string first;
    std::string second;
    std::thread other([&] { second = SpinUnderGuard(entry); });
    first = SpinUnderGuard(entry);
    other.join();
    CloseLibrary(library);
    EXPECT_EQ(first, "no return within the time limit of 300 ms");
    EXPECT_EQ(second, "no return within the time limit of 300 ms");
}

} // namespace
} // namespace formicor::test
