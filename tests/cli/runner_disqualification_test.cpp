// --disqualify-on-fault: a faulting colony is put out of the contest and the
// others play on; without the option a fault ends its frame as before.
#include "runner_process.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formicor::test {
namespace {

// nlohmann::json::parse throws on a line that is not valid JSON, which fails the calling test.
std::vector<nlohmann::json> Objects(const std::string &out) {
    std::vector<nlohmann::json> objects;
    for (const std::string &line : Lines(out)) {
        objects.push_back(nlohmann::json::parse(line));
    }
    return objects;
}

// The standings lines, and the lines that carry a given key.
std::vector<nlohmann::json> With(const std::vector<nlohmann::json> &objects, const char *key) {
    std::vector<nlohmann::json> found;
    for (const nlohmann::json &object : objects) {
        if (object.contains(key)) {
            found.push_back(object);
        }
    }
    return found;
}

// The file is the faulting plug-in, faultFrame is the frame where its fault shows, and described
// is a fragment of the fault text.
struct FaultingColony {
    const char *file;
    int faultFrame;
    const char *described;
    // The fault ends the match process rather than only the call.
    bool endsTheMatch;
};

class RunnerDisqualificationTest : public testing::TestWithParam<FaultingColony> {
  protected:
    // 45 frames leaves room after the latest fault, at frame 40.
    static constexpr int kFrames = 45;

    // Logs and prints standings every frame with seed 4 and a 300 ms call limit. The forager takes
    // slot 0 and the faulting colony slot 1. Adding --disqualify-on-fault is the only difference
    // between the two modes.
    static RunnerResult Run(const FaultingColony &colony, bool disqualify) {
        std::vector<std::string> arguments = {
            "--json", "--log", "--every",        "1",   "--frames",         std::to_string(kFrames),
            "--seed", "4",     "--call-timeout", "300", "frame_forager.so", colony.file};
        if (disqualify) {
            arguments.insert(arguments.begin(), "--disqualify-on-fault");
        }
        return RunRunner(arguments);
    }
};

TEST_P(RunnerDisqualificationTest, TheColonyIsOutAndTheOthersPlayOn) {
    const FaultingColony &colony = GetParam();
    const RunnerResult run = Run(colony, true);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::vector<nlohmann::json> objects = Objects(run.out);
    const std::vector<nlohmann::json> faults = With(objects, "fault");
    // Exactly one fault record is expected even though the run goes on after it.
    ASSERT_EQ(faults.size(), 1U) << run.out;
    EXPECT_EQ(faults[0]["frame"], colony.faultFrame);
    EXPECT_TRUE(Contains(faults[0]["fault"], colony.described)) << faults[0];
    EXPECT_TRUE(
        Contains(run.err, ") is disqualified at frame " + std::to_string(colony.faultFrame)))
        << run.err;

    const std::vector<nlohmann::json> standings = With(objects, "colonies");
    const nlohmann::json &last = standings.back();
    // Index 1 is the faulting colony, the second file given. Its last standings carry the
    // disqualification frame and the same fault text as the fault record.
    const nlohmann::json &out = last["colonies"][1];
    EXPECT_EQ(out["disqualified"], colony.faultFrame) << last;
    EXPECT_EQ(out["fault"], faults[0]["fault"]);
    EXPECT_FALSE(last["colonies"][0].contains("disqualified")) << last;
    int logged = 0;
    for (const nlohmann::json &line : With(objects, "log")) {
        // Counts the log lines that announce the disqualification. No log line may contain "No AI
        // available".
        logged += Contains(line["log"], "is disqualified for a fault of its plug-in") ? 1 : 0;
        EXPECT_FALSE(Contains(line["log"], "No AI available")) << line;
    }
    // When the fault ends the match process, the last standings are final at the fault frame. The
    // forager's figures there equal the previous standings line, and no disqualification is
    // logged.
    if (colony.endsTheMatch) {
        // The others keep what they had after the last frame done.
        EXPECT_EQ(last["final"], true) << last;
        EXPECT_EQ(last["frame"], colony.faultFrame);
        ASSERT_GE(standings.size(), 2U);
        EXPECT_EQ(last["colonies"][0], standings[standings.size() - 2]["colonies"][0]);
        EXPECT_EQ(logged, 0);
        return;
    }
    // Otherwise exactly one disqualification is logged, and the run reaches all 45 frames with one
    // standings line each and none marked final.
    EXPECT_EQ(logged, 1);
    EXPECT_FALSE(last.contains("final"));
    ASSERT_EQ(standings.size(), static_cast<size_t>(kFrames));
    // The forager keeps playing: its figures go on changing after the fault.
    const nlohmann::json &atFault = standings[colony.faultFrame - 1]["colonies"][0];
    EXPECT_NE(atFault, last["colonies"][0]);
}

// Without the option the run prints what it printed before the option
// existed: up to the faulting frame the two runs agree line for line, and no
// record names a disqualification.
TEST_P(RunnerDisqualificationTest, WithoutTheOptionAFaultOnlyEndsItsFrame) {
    const FaultingColony &colony = GetParam();
    const RunnerResult plain = Run(colony, false);
    const RunnerResult ruled = Run(colony, true);
    // Without the option, a fault that ends the match process gives status 4; other faults leave
    // status 0.
    EXPECT_EQ(plain.exitStatus, colony.endsTheMatch ? 4 : 0) << plain.err;
    EXPECT_FALSE(Contains(plain.out, "disqualified")) << plain.out;
    EXPECT_FALSE(Contains(plain.out, "\"final\"")) << plain.out;
    const std::vector<std::string> plainLines = Lines(plain.out);
    const std::vector<std::string> ruledLines = Lines(ruled.out);
    // The fault frame's line starts with this prefix, for example {"frame": 3, and rfind(prefix,
    // 0) == 0 tests for that start. The two runs may differ from there on, so the comparison
    // stops.
    const std::string faultFrame = "{\"frame\": " + std::to_string(colony.faultFrame) + ",";
    for (size_t k = 0; k < plainLines.size() && k < ruledLines.size(); ++k) {
        if (plainLines[k].rfind(faultFrame, 0) == 0) {
            break;
        }
        EXPECT_EQ(plainLines[k], ruledLines[k]) << "line " << k;
    }
}

// The 300 ms in runner_hang's text comes from the --call-timeout 300 that Run passes.
const FaultingColony kFaultingColonies[] = {
    {"runner_abort.so", 3, "signal SIGABRT", false},
    {"fault_late_null.so", 40, "signal SIGSEGV", false},
    {"runner_hang.so", 2, "no return within the time limit of 300 ms", false},
    {"fault_exit_in_step.so", 3, "exit or _exit called with status 0", true},
};

INSTANTIATE_TEST_SUITE_P(Colonies, RunnerDisqualificationTest, testing::ValuesIn(kFaultingColonies),
                         [](const testing::TestParamInfo<FaultingColony> &info) {
                             const std::string file = info.param.file;
                             std::string name;
                             for (const char c : file.substr(0, file.find('.'))) {
                                 name += c == '_' ? "" : std::string(1, c);
                             }
                             return name;
                         });

// --stop-when-decided: once the Asserter is out and only the forager is left
// in contention, the run ends with final standings that rank them as the
// whole run does; two idle colonies are never decided, nor is one alone.
TEST(RunnerStopWhenDecidedTest, EndsWhenThePlacesCanNoLongerChange) {
    const std::vector<std::string> options = {
        "--json", "--disqualify-on-fault", "--frames", "60", "--seed", "4"};
    // Appends the extra arguments to the shared options, expects status 0 and keeps only the
    // standings lines.
    auto run = [&](std::vector<std::string> more) {
        std::vector<std::string> arguments = options;
        arguments.insert(arguments.end(), more.begin(), more.end());
        const RunnerResult result = RunRunner(arguments);
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        return With(Objects(result.out), "colonies");
    };
    const auto whole = run({"frame_forager.so", "runner_abort.so"});
    const auto decided = run({"--stop-when-decided", "frame_forager.so", "runner_abort.so"});
    ASSERT_EQ(whole.size(), 1U);
    ASSERT_EQ(decided.size(), 1U);
    // With --stop-when-decided the run ends, marked final, at frame 3, where the aborting colony
    // is disqualified. Without it the run reaches frame 60.
    EXPECT_EQ(decided[0]["frame"], 3);
    EXPECT_EQ(decided[0]["final"], true);
    EXPECT_EQ(whole[0]["frame"], 60);
    // Both runs rank the same way: the forager is not disqualified and still has ants, and the
    // aborting colony is out at frame 3.
    for (const auto *standings : {&whole[0], &decided[0]}) {
        EXPECT_FALSE((*standings)["colonies"][0].contains("disqualified"));
        EXPECT_EQ((*standings)["colonies"][1]["disqualified"], 3);
        EXPECT_GT((*standings)["colonies"][0]["count"], 0);
    }
    // Two idle colonies, or one alone, never make the outcome decided, so the run reaches frame 60
    // without a final mark.
    for (const std::vector<std::string> &colonies :
         {std::vector<std::string>{"idle.so", "idle.so"}, std::vector<std::string>{"idle.so"}}) {
        std::vector<std::string> arguments{"--stop-when-decided"};
        arguments.insert(arguments.end(), colonies.begin(), colonies.end());
        const auto undecided = run(arguments);
        ASSERT_EQ(undecided.size(), 1U);
        EXPECT_EQ(undecided[0]["frame"], 60);
        EXPECT_FALSE(undecided[0].contains("final"));
    }
}

// Each pairing is refused with status 2, and the error names one of the options involved.
TEST(RunnerDisqualificationOptionTest, GoesWithNeitherStopOnFaultNorAReplay) {
    for (const std::vector<std::string> &arguments :
         {std::vector<std::string>{"--disqualify-on-fault", "--stop-on-fault", "idle.so"},
          std::vector<std::string>{"--disqualify-on-fault", "--replay", "any.replay"}}) {
        const RunnerResult run = RunRunner(arguments);
        EXPECT_EQ(run.exitStatus, 2) << run.err;
        EXPECT_TRUE(Contains(run.err, "--disqualify-on-fault") || Contains(run.err, "--replay"))
            << run.err;
    }
}

} // namespace
} // namespace formicor::test
