// The time limit ends a call by a jump only while the colony's own code
// runs. A colony that spends its time in an operation of the program or in
// the C library is ended on its way back into its own code: the event log
// holds whole lines only, and allocating works after every ended call.
#include "colonies/fault_modes.h"
#include "core/frame.h"
#include "core/host/ai_slots.h"
#include "core/match.h"
#include "probe_arena.h"
#include "support/scoped_time_limit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FORMICOR_LEAK_CHECKED 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define FORMICOR_LEAK_CHECKED 1
#endif
#if defined(FORMICOR_LEAK_CHECKED)
#include <sanitizer/lsan_interface.h>
#endif

namespace formicor::test {
namespace {

// What the colony's log loop writes, as the event log keeps it.
const std::string kLoopLine = "DLL: a line long enough to be allocated";

struct HostLoop {
    const char *Name;
    uint8_t Mode;
    // Whether the ended call may leave a block the colony allocated behind.
    bool ColonyMayLeak;
};

// A call ended between the colony's malloc and its free loses that block,
// the colony's own loss. The leak checker of a sanitized build passes over
// what is allocated on this thread while this lives.
class ColonyLeakAllowed {
  public:
    explicit ColonyLeakAllowed(bool allowed) : allowed_(allowed) {
#if defined(FORMICOR_LEAK_CHECKED)
        if (allowed_) {
            __lsan_disable();
        }
#endif
    }
    ~ColonyLeakAllowed() {
#if defined(FORMICOR_LEAK_CHECKED)
        if (allowed_) {
            __lsan_enable();
        }
#endif
    }
    ColonyLeakAllowed(const ColonyLeakAllowed &) = delete;
    ColonyLeakAllowed &operator=(const ColonyLeakAllowed &) = delete;

  private:
    bool allowed_;
};

void PrintTo(const HostLoop &loop, std::ostream *out) {
    *out << loop.Name;
}

class HostLoopTest : public testing::TestWithParam<HostLoop> {
  protected:
    HostLoopTest() {
        LoadSlots(match.Slots, ColonyFolder(), {TestColonyFile("fault_host_loop")}, sink);
        CoverGround<TFood>(arena, 100);
        arena.FillScent(kNoScent);
        ant = &PlaceAnt(arena, TCell{10, 10}, 0);
    }

    void SetUp() override { ASSERT_TRUE(match.Slots[0].IsLoaded()); }

    const ScopedCallTimeLimit limit{kShortCallTimeLimitMs};
    Match match{5};
    Arena &arena = match.World;
    RecordingSink sink;
    TAnt *ant = nullptr;
};

// Allocates and frees blocks of many sizes: a lock of the allocator left
// held by an ended call would stop this thread here.
size_t AllocateMuch() {
    std::vector<std::unique_ptr<char[]>> blocks;
    for (size_t size = 1; size <= (size_t{1} << 22U); size *= 2) {
        blocks.push_back(std::make_unique<char[]>(size));
        blocks.back()[size - 1] = 1;
    }
    return blocks.size();
}

TEST_P(HostLoopTest, EndsAsOverlongAgainAndAgainAndTheProgramStaysHealthy) {
    for (int round = 1; round <= 3; ++round) {
        ant->Memory.Bytes[FAULT_MODE_OFFSET] = GetParam().Mode;
        FrameReport report;
        {
            const ColonyLeakAllowed leak(GetParam().ColonyMayLeak);
            report = RunFrame(arena);
        }
        ASSERT_TRUE(report.Faulted()) << "round " << round;
        EXPECT_NE(report.Fault.find("failed in ExecAI at frame " + std::to_string(2 * round - 1) +
                                    " with no return within the time limit of 300 ms"),
                  std::string::npos)
            << report.Fault;
        const std::vector<std::string> &lines = arena.Log.Lines();
        EXPECT_EQ(static_cast<size_t>(std::count(lines.begin(), lines.end(), kLoopLine)),
                  lines.size())
            << "a line of the log was cut short";
        arena.Log.Clear();
        EXPECT_EQ(AllocateMuch(), 23U);

        ant->Memory.Bytes[FAULT_MODE_OFFSET] = FAULT_MODE_NONE;
        EXPECT_FALSE(RunFrame(arena).Faulted()) << "round " << round;
        EXPECT_EQ(ant->Memory.Bytes[FAULT_CALLS_OFFSET], round);
    }
}

INSTANTIATE_TEST_SUITE_P(Loops, HostLoopTest,
                         testing::Values(HostLoop{"LogMessage", FAULT_MODE_AT_ONCE, false},
                                         HostLoop{"MallocAndFree", FAULT_MODE_OTHER, true}),
                         [](const testing::TestParamInfo<HostLoop> &info) {
                             return std::string(info.param.Name);
                         });

} // namespace
} // namespace formicor::test
