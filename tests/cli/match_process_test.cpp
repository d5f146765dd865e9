// Colonies that end, freeze or corrupt their whole process: the match
// process ends, the runner keeps every frame told before, names the colony,
// the call, the frame and the cause, and ends with status 4.
#include "runner_process.h"
#include "support/temporary_folder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace formicor::test {
namespace {

constexpr int kMatchEnded = 4;

std::string Sample(const std::string &name) {
    return std::string(FORMICOR_SAMPLE_COLONY_DIR) + "/" + name + ".so";
}

struct EndingColony {
    const char *file;
    int frames;
    // Where the match was and why it ended, as the closing line says.
    const char *where;
    const char *cause;
    // Frames 1 to this one completed before the end.
    int completed;
    // Under the sanitizers the fault is theirs: they report it, slowly, and
    // end the process with their own abort from where they caught it, or the
    // time limit ends the call first; an exit runs their leak check.
    bool sanitizerReports = false;
};

void PrintTo(const EndingColony &colony, std::ostream *out) {
    *out << colony.file;
}

#if defined(FORMICOR_SANITIZED)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

class MatchEndTest : public testing::TestWithParam<EndingColony> {};

TEST_P(MatchEndTest, EndIsReportedAfterEveryFrameToldBefore) {
    const EndingColony &colony = GetParam();
    if (kSanitized && colony.sanitizerReports) {
        GTEST_SKIP() << "the sanitizers take this fault themselves";
    }
    const TemporaryFolder temporary;
    const RunnerResult run = RunRunner({"--json", "--every", "1", "--seed", "1", "--frames",
                                        std::to_string(colony.frames), "--call-timeout", "300",
                                        colony.file, Sample("gatherer")},
                                       temporary.Path().string());
    EXPECT_EQ(run.exitStatus, kMatchEnded) << run.err;
    std::vector<nlohmann::json> objects;
    for (const std::string &line : Lines(run.out)) {
        objects.push_back(nlohmann::json::parse(line, nullptr, false));
        ASSERT_TRUE(objects.back().is_object()) << "not a JSON object: " << line;
    }
    ASSERT_FALSE(objects.empty()) << run.err;
    const std::string closing = objects.back().value("fault", "");
    EXPECT_TRUE(Contains(closing, "The match process ended ")) << run.out;
    EXPECT_TRUE(Contains(closing, colony.where)) << closing;
    EXPECT_TRUE(Contains(closing, colony.cause)) << closing;
    EXPECT_TRUE(Contains(run.err, "formicor-run: " + closing)) << run.err;
    int standings = 0;
    for (const nlohmann::json &object : objects) {
        if (object.contains("colonies")) {
            EXPECT_EQ(object["frame"], ++standings);
        }
    }
    EXPECT_GE(standings, colony.completed) << run.out;
    EXPECT_TRUE(temporary.Empty()) << "a private copy was left in " << temporary.Path();
}

INSTANTIATE_TEST_SUITE_P(
    Colonies, MatchEndTest,
    testing::Values(
        EndingColony{"fault_exit_in_step.so", 8, "in ExecAI of ExitInStep (team 0) at frame 3",
                     "exit or _exit called with status 0", 2, true},
        EndingColony{"fault_quick_exit_in_step.so", 8, "in ExecAI of QuickExit (team 0) at frame 3",
                     "exit or _exit called with status 0", 2},
        EndingColony{"fault_exit_in_info.so", 8,
                     "in AIInfo of fault_exit_in_info.so (team 0) while loading",
                     "exit or _exit called with status 0", 0, true},
        EndingColony{"fault_second_load.so", 8,
                     "in the start-up code of fault_second_load.so (team 0) while loading",
                     "signal SIGSEGV", 0, true},
        EndingColony{"fault_default_segv.so", 8, "in ExecAI of DefaultSegv (team 0) at frame 3",
                     "signal SIGSEGV", 2},
        EndingColony{"fault_context_write.so", 8,
                     "at frame 3, outside any plug-in call (the last call was to "
                     "ContextScribbler (team 0))",
                     "signal SIGSEGV", 2, true},
        // Where the main thread is when the colony's own thread faults is
        // left to chance.
        EndingColony{"fault_late_thread.so", 200, "", "signal SIGSEGV", 2, true},
        // The guard cannot end these calls: the supervisor stops the match
        // once nothing has moved for the time limit and 2 s more.
        EndingColony{"fault_signals_blocked.so", 8,
                     "in ExecAI of SignalBlocker (team 0) at frame 3",
                     "no answer within 2300 ms, so it was stopped", 2},
        EndingColony{"fault_time_signal_ignored.so", 8,
                     "in ExecAI of DeafLooper (team 0) at frame 3",
                     "no answer within 2300 ms, so it was stopped", 2},
        // The C library aborts inside its heap lock; the guard ends the call,
        // and the program's next allocation waits for the lock forever.
        EndingColony{"fault_double_free.so", 8,
                     "at frame 3, outside any plug-in call (the last call was to DoubleFree "
                     "(team 0))",
                     "no answer within 2300 ms", 2, true}));

TEST(MatchEndTest, ColonyOutOfMemoryEndsTheMatchOrLeavesItWhole) {
    const RunnerResult run = RunRunner({"--every", "1", "--seed", "1", "--frames", "6",
                                        "--call-timeout", "2000", "fault_memory_exhaustion.so"});
    if (run.exitStatus == kMatchEnded) {
        EXPECT_TRUE(Contains(run.err, "out of memory")) << run.err;
    } else {
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(Lines(run.out).size(), 12U) << run.out;
    }
}

// The colony closes every descriptor of its process: the output, which only
// the runner writes, is whole.
TEST(MatchEndTest, ColonyClosingEveryDescriptorLeavesTheOutputWhole) {
    const RunnerResult run =
        RunRunner({"--every", "1", "--seed", "1", "--frames", "6", "runner_descriptor_closer.so"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(Lines(run.out).size(), 12U) << run.out;
}

// While a library loads, the supervisor waits as long as the load time limit
// allows, not the call's: a start-up code of 3 s, run once in the trial and
// once more in the match, is waited for beyond the call's bound of 2100 ms.
TEST(MatchLoadTest, SlowStartUpIsWaitedForUnderTheLoadTimeLimit) {
    const RunnerResult run = RunRunner({"--json", "--seed", "1", "--frames", "2", "--call-timeout",
                                        "100", "--load-timeout", "5000", "slow_start.so"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_FALSE(lines.empty()) << run.err;
    const nlohmann::json begin = nlohmann::json::parse(lines.front(), nullptr, false);
    ASSERT_TRUE(begin.contains("plugins")) << run.out;
    EXPECT_EQ(begin["plugins"][0]["loaded"], true) << run.out;
}

// Start-up code that passes its trial and then hangs in the match is stopped
// once nothing has moved for the load time limit and 2 s more.
TEST(MatchLoadTest, HangingLoadIsStoppedAfterTheLoadTimeLimit) {
    const TemporaryFolder temporary;
    const RunnerResult run = RunRunner({"--seed", "1", "--frames", "2", "--call-timeout", "100",
                                        "--load-timeout", "400", "fault_second_load_hang.so"},
                                       temporary.Path().string());
    EXPECT_EQ(run.exitStatus, kMatchEnded) << run.err;
    EXPECT_TRUE(Contains(run.err, "The match process ended in the start-up code of "
                                  "fault_second_load_hang.so (team 0) while loading: no answer "
                                  "within 2400 ms, so it was stopped."))
        << run.err;
    EXPECT_TRUE(temporary.Empty()) << "a private copy was left in " << temporary.Path();
}

// A disk that is full: the runner says so and does not claim success.
TEST(RunnerWriteErrorTest, FullOutputEndsWithAMessageAndStatusOne) {
    const std::string command = std::string("cd '") + FORMICOR_TEST_COLONY_DIR + "' && '" +
                                FORMICOR_RUNNER +
                                "' --seed 1 --frames 50 --every 1 idle.so 2>&1 >/dev/full; "
                                "echo \"status $?\"";
    std::FILE *pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string said;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        said += buffer;
    }
    pclose(pipe);
    EXPECT_TRUE(Contains(said, "formicor-run: cannot write the results to standard output: No "
                               "space left on device"))
        << said;
    EXPECT_TRUE(Contains(said, "status 1")) << said;
}

} // namespace
} // namespace formicor::test
