// Replays from the command line: --record, --replay printing what the live
// run printed, --from going on from a recorded frame, and damaged files.
#include "runner_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace formicor::test {
namespace {

namespace fs = std::filesystem;

// A replay file in the temporary folder, removed at the end of the test.
class TempReplay {
  public:
    explicit TempReplay(const std::string &name)
        : path_(fs::temp_directory_path() /
                ("formicor-" + std::to_string(getpid()) + "-" + name + ".replay")) {}
    ~TempReplay() {
        std::error_code ignored;
        fs::remove(path_, ignored);
    }
    TempReplay(const TempReplay &) = delete;
    TempReplay &operator=(const TempReplay &) = delete;
    std::string Path() const { return path_.string(); }

  private:
    fs::path path_;
};

std::string SampleColony(const std::string &name) {
    return std::string(FORMICOR_SAMPLE_COLONY_DIR) + "/" + name + ".so";
}

// Two sample colonies that fight, a colony whose plug-in faults in some
// frames and one whose names and log lines need escaping.
std::vector<std::string> Contest() {
    return {SampleColony("raider"), SampleColony("gatherer"), "frame_fault_third_step.so",
            "runner_chatter.so"};
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The frame a JSON line speaks of; -1 for the line of the seed.
int FrameOf(const std::string &line) {
    const std::string key = "{\"frame\": ";
    return line.rfind(key, 0) == 0 ? std::stoi(line.substr(key.size())) : -1;
}

std::vector<std::string> LinesAfter(const std::string &out, int frame) {
    std::vector<std::string> kept;
    for (const std::string &line : Lines(out)) {
        if (FrameOf(line) > frame) {
            kept.push_back(line);
        }
    }
    return kept;
}

// A statistic summed over the colonies of the last standings of a JSON run.
int LastStandingsTotal(const std::string &out, const std::string &field) {
    int total = 0;
    for (const std::string &line : Lines(out)) {
        const nlohmann::json object = nlohmann::json::parse(line);
        if (object.contains("colonies")) {
            total = 0;
            for (const nlohmann::json &colony : object["colonies"]) {
                total += colony[field].get<int>();
            }
        }
    }
    return total;
}

TEST(RunnerReplayTest, ReplayPrintsWhatTheLiveRunPrintedByteForByte) {
    const std::vector<std::vector<std::string>> outputOptions = {
        {"--json", "--log"}, {"--log"}, {"--every", "7"}, {"--json", "--every", "50", "--log"}};
    for (const std::vector<std::string> &options : outputOptions) {
        SCOPED_TRACE(options.front() + " ...");
        TempReplay file("same-output");
        const RunnerResult live = RunRunner(
            Concat(Concat({"--seed", "4", "--frames", "300", "--record", file.Path()}, options),
                   Contest()));
        ASSERT_EQ(live.exitStatus, 0) << live.err;
        const RunnerResult replayed = RunRunner(Concat({"--replay", file.Path()}, options));
        ASSERT_EQ(replayed.exitStatus, 0) << replayed.err;
        EXPECT_EQ(replayed.out, live.out);
        EXPECT_GT(live.out.size(), 1000U);
    }
}

TEST(RunnerReplayTest, ReplayShowsFaultsAndLogLines) {
    TempReplay file("faults");
    const RunnerResult live = RunRunner(Concat(
        {"--seed", "4", "--frames", "40", "--json", "--log", "--record", file.Path()}, Contest()));
    ASSERT_EQ(live.exitStatus, 0) << live.err;
    const RunnerResult replayed = RunRunner({"--replay", file.Path(), "--json", "--log"});
    EXPECT_TRUE(Contains(replayed.out, "\"fault\": ")) << replayed.out;
    EXPECT_TRUE(Contains(replayed.out, "\"log\": ")) << replayed.out;
    EXPECT_TRUE(Contains(replayed.err, "plug-in fault")) << replayed.err;
}

// A run that --stop-on-fault ends is recorded up to its last frame; one that
// --strict ends before any frame writes no file and says so.
TEST(RunnerReplayTest, RecordingEndsWhereTheRunEnds) {
    TempReplay stopped("stopped");
    const RunnerResult live = RunRunner(Concat(
        {"--seed", "4", "--frames", "300", "--json", "--stop-on-fault", "--record", stopped.Path()},
        Contest()));
    ASSERT_EQ(live.exitStatus, 3) << live.err;
    EXPECT_TRUE(Contains(live.out, "\"fault\": ")) << live.out;
    const RunnerResult replayed = RunRunner({"--replay", stopped.Path(), "--json"});
    ASSERT_EQ(replayed.exitStatus, 0) << replayed.err;
    EXPECT_EQ(replayed.out, live.out);
    EXPECT_LT(FrameOf(Lines(replayed.out).back()), 300);

    TempReplay strict("strict");
    const RunnerResult refused =
        RunRunner({"--strict", "--record", strict.Path(), SampleColony("raider"), "absent.so"});
    EXPECT_EQ(refused.exitStatus, 2);
    EXPECT_TRUE(Contains(refused.err, "was not written")) << refused.err;
    EXPECT_FALSE(fs::exists(strict.Path()));
}

TEST(RunnerReplayTest, ForkWithTheSameLibrariesGoesOnAsTheOriginal) {
    TempReplay file("fork-same");
    const std::vector<std::string> options = {"--json", "--log", "--every", "10"};
    const RunnerResult original = RunRunner(Concat(
        Concat({"--seed", "9", "--frames", "400", "--record", file.Path()}, options), Contest()));
    ASSERT_EQ(original.exitStatus, 0) << original.err;
    // The statistics in the standings go on from the recorded counters.
    EXPECT_GT(LastStandingsTotal(original.out, "born"), 0);
    EXPECT_GT(LastStandingsTotal(original.out, "fights_won"), 0);
    for (int at : {0, 1, 137, 250, 399}) {
        SCOPED_TRACE("at frame " + std::to_string(at));
        const RunnerResult fork = RunRunner(Concat(
            Concat({"--from", file.Path(), "--at", std::to_string(at)}, options), Contest()));
        ASSERT_EQ(fork.exitStatus, 0) << fork.err;
        EXPECT_EQ(LinesAfter(fork.out, at), LinesAfter(original.out, at));
        EXPECT_EQ(Lines(fork.out).front(), Lines(original.out).front());
        EXPECT_FALSE(Contains(fork.err, "differs")) << fork.err;
    }
}

TEST(RunnerReplayTest, ForkRunsToTheFrameAsked) {
    TempReplay file("fork-frames");
    ASSERT_EQ(
        RunRunner(Concat({"--seed", "2", "--frames", "60", "--record", file.Path()}, Contest()))
            .exitStatus,
        0);
    const RunnerResult fork = RunRunner(
        Concat({"--from", file.Path(), "--at", "50", "--frames", "90", "--json"}, Contest()));
    ASSERT_EQ(fork.exitStatus, 0) << fork.err;
    EXPECT_EQ(FrameOf(Lines(fork.out).back()), 90);
    EXPECT_TRUE(Contains(fork.err, "40 frames")) << fork.err;
}

TEST(RunnerReplayTest, ForkWithAnotherLibraryRunsAndNamesTheDifferentHash) {
    TempReplay file("fork-other");
    ASSERT_EQ(RunRunner({"--seed", "3", "--frames", "30", "--record", file.Path(), "idle.so",
                         "frame_south_walker.so"})
                  .exitStatus,
              0);
    const RunnerResult fork = RunRunner({"--from", file.Path(), "--at", "20", "--json",
                                         "frame_forager.so", "frame_south_walker.so"});
    ASSERT_EQ(fork.exitStatus, 0) << fork.err;
    EXPECT_TRUE(Contains(fork.err, "slot 0: frame_forager.so (SHA-256 ")) << fork.err;
    EXPECT_TRUE(Contains(fork.err, "differs from the recorded idle.so (SHA-256 ")) << fork.err;
    EXPECT_FALSE(Contains(fork.err, "slot 1:")) << fork.err;
    EXPECT_EQ(FrameOf(Lines(fork.out).back()), 30);
    EXPECT_TRUE(Contains(fork.out, "\"name\": \"Forager\"")) << fork.out;
}

TEST(RunnerReplayTest, DamagedOrForeignFilesExitWithStatus2) {
    TempReplay good("good");
    ASSERT_EQ(
        RunRunner({"--seed", "3", "--frames", "30", "--record", good.Path(), "idle.so"}).exitStatus,
        0);
    std::ifstream in(good.Path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TempReplay truncated("truncated");
    std::ofstream(truncated.Path(), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    TempReplay foreign("foreign");
    std::ofstream(foreign.Path(), std::ios::binary) << "frame  team  colony\n";

    struct Case {
        std::vector<std::string> arguments;
        const char *message;
    };
    const std::vector<Case> cases = {
        {{"--replay", truncated.Path()}, "ends too early"},
        {{"--replay", foreign.Path()}, "not a Formicor replay"},
        {{"--replay", "/nonexistent/formicor.replay"}, "cannot open"},
        {{"--from", truncated.Path(), "--at", "3", "idle.so"}, "ends too early"},
        {{"--from", good.Path(), "--at", "31", "idle.so"}, "frame 31 is not in the replay"},
        {{"--from", good.Path(), "--at", "20", "--frames", "20", "idle.so"}, "not after --at"},
        {{"--replay", good.Path(), "idle.so"}, "--replay takes only"},
        {{"--replay", good.Path(), "--load-timeout", "100"}, "--replay takes only"},
        {{"--from", good.Path(), "idle.so"}, "--from and --at go together"},
        {{"--from", good.Path(), "--at", "2", "--seed", "1"}, "leave out --seed"},
    };
    for (const Case &bad : cases) {
        SCOPED_TRACE(bad.arguments.front() + " " + bad.arguments[1]);
        const RunnerResult run = RunRunner(bad.arguments);
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_TRUE(Contains(run.err, bad.message)) << run.err;
    }
}

TEST(RunnerReplayTest, UnwritableRecordingIsReportedWithStatus1) {
    const RunnerResult run =
        RunRunner({"--frames", "3", "--record", "/nonexistent/folder/x.replay", "idle.so"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(Contains(run.err, "cannot write /nonexistent/folder/x.replay")) << run.err;
}

} // namespace
} // namespace formicor::test
