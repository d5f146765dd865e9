// Plug-ins that abort, hang, print, forge lines or fail to load: the runner
// reports each, keeps its output complete and clean, and ends as asked.
#include "runner_process.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace formicor::test {
namespace {

// Every line of a JSON run parses as one object.
std::vector<nlohmann::json> ParseLines(const std::string &out) {
    std::vector<nlohmann::json> objects;
    for (const std::string &line : Lines(out)) {
        nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
        EXPECT_TRUE(object.is_object()) << "not a JSON object: " << line;
        objects.push_back(std::move(object));
    }
    return objects;
}

std::vector<nlohmann::json> FaultsOf(const std::vector<nlohmann::json> &objects) {
    std::vector<nlohmann::json> faults;
    std::copy_if(objects.begin(), objects.end(), std::back_inserter(faults),
                 [](const nlohmann::json &object) { return object.contains("fault"); });
    return faults;
}

// The standings of team 0 in each standings line.
std::vector<nlohmann::json> TeamZeroStandings(const std::vector<nlohmann::json> &objects) {
    std::vector<nlohmann::json> standings;
    for (const nlohmann::json &object : objects) {
        if (object.contains("colonies")) {
            standings.push_back(object["colonies"][0]);
        }
    }
    return standings;
}

struct FaultingColony {
    const char *file;
    int faultFrame;
    const char *described;
};

// A failed assert in the third step, an endless loop in the second. The
// forager beside them plays exactly as it does beside a colony that idles,
// up to the faulting frame.
class RunnerFaultTest : public testing::TestWithParam<FaultingColony> {};

TEST_P(RunnerFaultTest, FaultIsReportedAndTheOthersPlayOn) {
    const FaultingColony &colony = GetParam();
    const std::vector<std::string> options = {
        "--json", "--every", "1", "--frames", "6", "--seed", "4", "--call-timeout", "300"};
    std::vector<std::string> arguments = options;
    arguments.insert(arguments.end(), {"frame_forager.so", colony.file});
    const RunnerResult run = RunRunner(arguments);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::vector<nlohmann::json> objects = ParseLines(run.out);
    const std::vector<nlohmann::json> faults = FaultsOf(objects);
    ASSERT_EQ(faults.size(), 1U) << run.out;
    EXPECT_EQ(faults[0]["frame"], colony.faultFrame);
    const std::string text = faults[0]["fault"];
    EXPECT_TRUE(Contains(text, colony.described)) << text;
    EXPECT_TRUE(Contains(text, "its ant was at cell (")) << text;
    EXPECT_TRUE(Contains(run.err, "plug-in fault: ")) << run.err;
    EXPECT_TRUE(Contains(run.err, "6 frames in")) << run.err;

    arguments = options;
    arguments.insert(arguments.end(), {"frame_forager.so", "idle.so"});
    const RunnerResult calm = RunRunner(arguments);
    ASSERT_EQ(calm.exitStatus, 0) << calm.err;
    const std::vector<nlohmann::json> faulted = TeamZeroStandings(objects);
    const std::vector<nlohmann::json> expected = TeamZeroStandings(ParseLines(calm.out));
    ASSERT_EQ(faulted.size(), 6U);
    ASSERT_EQ(expected.size(), 6U);
    for (int frame = 1; frame < colony.faultFrame; ++frame) {
        EXPECT_EQ(faulted[frame - 1], expected[frame - 1]) << "frame " << frame;
    }
}

const FaultingColony kFaultingColonies[] = {
    {"runner_abort.so", 3, "signal SIGABRT"},
    {"runner_hang.so", 2, "no return within the time limit of 300 ms"},
};

INSTANTIATE_TEST_SUITE_P(Colonies, RunnerFaultTest, testing::ValuesIn(kFaultingColonies),
                         [](const testing::TestParamInfo<FaultingColony> &info) {
                             return std::string(info.param.file).substr(7, 4);
                         });

// Address, library offset and symbol of the faulting code, and the ant's
// cell: its home, team 0's home being (18, 13).
TEST(RunnerFaultReportTest, NamesTheCellTheAddressAndTheSymbol) {
    const RunnerResult run = RunRunner({"--frames", "3", "frame_fault_third_step.so"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(Contains(run.err, "failed in ExecAI at frame 3 with signal SIGSEGV (invalid memory "
                                  "access) at address 0x10, code at"))
        << run.err;
    EXPECT_TRUE(Contains(run.err, "code at frame_fault_third_step.so+0x")) << run.err;
    EXPECT_TRUE(Contains(run.err, "(ExecAI+0x")) << run.err;
    EXPECT_TRUE(Contains(run.err, "its ant was at cell (18, 13).")) << run.err;
}

TEST(RunnerFaultReportTest, StopOnFaultEndsTheRunAtTheFirstFault) {
    const RunnerResult run = RunRunner({"--json", "--stop-on-fault", "--frames", "2147483647",
                                        "frame_fault_third_step.so", "idle.so"});
    EXPECT_EQ(run.exitStatus, 3) << run.err;
    const std::vector<nlohmann::json> objects = ParseLines(run.out);
    ASSERT_EQ(objects.size(), 3U) << run.out;
    EXPECT_EQ(objects[1]["frame"], 3);
    EXPECT_TRUE(objects[1].contains("fault"));
    EXPECT_EQ(objects[2]["frame"], 3);
    EXPECT_EQ(objects[2]["colonies"].size(), 2U);
    EXPECT_TRUE(Contains(run.err, "3 frames in")) << run.err;
}

TEST(RunnerFaultReportTest, StrictEndsTheRunWhenAFileFailsToLoad) {
    const RunnerResult run = RunRunner({"--json", "--strict", "idle.so", "missing.so"});
    EXPECT_EQ(run.exitStatus, 2) << run.err;
    const std::vector<nlohmann::json> objects = ParseLines(run.out);
    ASSERT_EQ(objects.size(), 1U) << run.out;
    EXPECT_EQ(objects[0]["plugins"][1]["loaded"], false);
    EXPECT_TRUE(Contains(run.err, "an error occured while loading missing.so")) << run.err;
    EXPECT_TRUE(Contains(run.err, "--strict")) << run.err;

    const RunnerResult fine = RunRunner({"--strict", "--frames", "2", "idle.so"});
    EXPECT_EQ(fine.exitStatus, 0) << fine.err;
}

// A file that does not load is named with the loader's own words on standard
// error and in its JSON record; the others load and play.
TEST(RunnerFaultReportTest, AFailedLoadTellsItsReason) {
    const RunnerResult run = RunRunner({"--json", "--frames", "1", "--load-timeout", "300",
                                        "idle.so", "fault_startup_hang.so", "missing.so",
                                        "runner_without_exec.so", "fault_info.so"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::vector<nlohmann::json> objects = ParseLines(run.out);
    ASSERT_FALSE(objects.empty()) << run.out;
    const nlohmann::json &plugins = objects[0]["plugins"];
    ASSERT_EQ(plugins.size(), 5U) << run.out;
    EXPECT_EQ(plugins[0]["loaded"], true);
    EXPECT_FALSE(plugins[0].contains("reason")) << plugins[0];
    const char *reasons[] = {
        "start-up code did not finish within the time limit of 300 ms",
        "missing.so: cannot open shared object file",
        "runner_without_exec.so: undefined symbol: ExecAI",
        "fault_info.so failed in AIInfo with signal SIGSEGV",
    };
    for (size_t k = 1; k < plugins.size(); ++k) {
        const std::string reason = plugins[k].value("reason", "");
        EXPECT_EQ(plugins[k]["loaded"], false) << plugins[k];
        EXPECT_TRUE(Contains(reason, reasons[k - 1])) << reason;
        EXPECT_TRUE(Contains(run.err, reasons[k - 1])) << run.err;
    }
}

// Whatever a colony prints goes to standard error; standard output holds the
// results only.
TEST(RunnerOutputHardeningTest, ColonyPrintingToStandardOutputLeavesTheJsonClean) {
    const RunnerResult run =
        RunRunner({"--json", "--log", "--frames", "5", "runner_stdout.so", "idle.so"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::vector<nlohmann::json> objects = ParseLines(run.out);
    EXPECT_EQ(objects.size(), 2U) << run.out;
    EXPECT_FALSE(Contains(run.out, "debug:")) << run.out;
    EXPECT_TRUE(Contains(run.err, "debug: facing ")) << run.err;
}

// A name and a log line with line breaks and terminal escapes: the text output
// and standard error show them escaped, so no line is forged.
TEST(RunnerOutputHardeningTest, ControlCharactersAreShownEscaped) {
    const RunnerResult run = RunRunner({"--log", "--frames", "1", "runner_forger.so"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(Lines(run.out).size(), 3U) << run.out;
    EXPECT_TRUE(Contains(run.out, "1\tDLL: fine\\n999\\tforged line\\x1b[2J\n")) << run.out;
    EXPECT_TRUE(Contains(run.out, "Forger\\n    1     0  Fake\\x1b]0;x\\x07")) << run.out;
    EXPECT_FALSE(Contains(run.out, "\x1b"));
    EXPECT_FALSE(Contains(run.out, "\x07"));

    const RunnerResult json = RunRunner({"--json", "--log", "--frames", "1", "runner_forger.so"});
    const std::vector<nlohmann::json> objects = ParseLines(json.out);
    ASSERT_EQ(objects.size(), 3U) << json.out;
    EXPECT_EQ(objects[0]["plugins"][0]["name"], "Forger\n    1     0  Fake\x1b]0;x\x07");
}

// The process is killed in frame 5: the standings of frames 1 to 4 were
// written out as they were made.
// The match process is killed; the runner keeps every frame before and
// says so.
TEST(RunnerOutputHardeningTest, OutputSurvivesTheProcessBeingKilled) {
    const RunnerResult run =
        RunRunner({"--json", "--every", "1", "--frames", "100", "runner_self_kill.so"});
    EXPECT_EQ(run.exitStatus, 4) << run.err;
    const std::vector<nlohmann::json> objects = ParseLines(run.out);
    ASSERT_EQ(objects.size(), 6U) << run.out;
    EXPECT_EQ(objects[4]["frame"], 4);
    EXPECT_EQ(objects.back()["frame"], 5);
    EXPECT_TRUE(Contains(objects.back()["fault"], "signal SIGKILL")) << run.out;
}

} // namespace
} // namespace formicor::test
