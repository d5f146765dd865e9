// What formicor-run prints: the event log, the standings, JSON Lines, faults,
// and the same bytes for the same seed.
#include "core/host/display_text.h"
#include "runner_process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formicor::test {
namespace {

// The egg layer's egg of frame 1 hatches in frame 13 and its hatchling is
// stepped in frame 14; the idle colony only pays 10 a frame. None of it
// depends on the seed.
TEST(RunnerOutputTest, TextShowsLogLinesAndStandings) {
    const RunnerResult run =
        RunRunner({"--frames", "14", "--seed", "3", "--log", "frame_egg_layer.so", "idle.so"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "13\tEgg at [18,13] of EggLayer came out\n"
                       "frame  team  colony      count       energy\n"
                       "   14     0  EggLayer        2          820\n"
                       "   14     1  Idle            1          860\n");
    EXPECT_TRUE(Contains(run.err, "seed 3")) << run.err;
}

TEST(RunnerOutputTest, JsonLinesCarryTheSameContent) {
    const RunnerResult run = RunRunner(
        {"--json", "--log", "--frames", "14", "--seed", "3", "frame_egg_layer.so", "idle.so"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::vector<std::string> expected = {
        R"({"seed": 3, "plugins": [{"team": 0, "file": "frame_egg_layer.so", "loaded": true, )"
        R"("name": "EggLayer"}, {"team": 1, "file": "idle.so", "loaded": true, "name": "Idle"}]})",
        R"({"frame": 13, "log": "Egg at [18,13] of EggLayer came out"})",
        R"({"frame": 14, "colonies": [{"team": 0, "name": "EggLayer", "count": 2, )"
        R"("energy": 820, "born": 1, "eggs_lost": 0, "starved": 0, "killed": 0, )"
        R"("fights_won": 0, "fights_lost": 0}, {"team": 1, "name": "Idle", "count": 1, )"
        R"("energy": 860)" +
            kNothingCounted + "}]}"};
    EXPECT_EQ(Lines(run.out), expected);
}

TEST(RunnerOutputTest, StandingsEveryKthFrameAndAfterTheLast) {
    const RunnerResult run = RunRunner({"--json", "--every", "5", "--frames", "12", "idle.so"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 4U) << run.out;
    const char *energies[] = {"950", "900", "880"};
    const char *frames[] = {"5", "10", "12"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i + 1], std::string(R"({"frame": )") + frames[i] +
                                    R"(, "colonies": [{"team": 0, "name": "Idle", "count": 1, )"
                                    R"("energy": )" +
                                    energies[i] + kNothingCounted + "}]}");
    }
}

// The chatter's name holds a quote and a "ß", its first line a quote, a
// backslash, a tab, the byte 1, the byte 255 (not UTF-8) and an "é". The text
// output shows the backslash and the control characters escaped.
TEST(RunnerOutputTest, TextsAreValidUtf8AndEscapedInJson) {
    const RunnerResult json =
        RunRunner({"--json", "--log", "--frames", "1", "--seed", "1", "runner_chatter.so"});
    ASSERT_EQ(json.exitStatus, 0) << json.err;
    const std::vector<std::string> lines = Lines(json.out);
    ASSERT_GE(lines.size(), 3U) << json.out;
    EXPECT_TRUE(Contains(lines[0], R"("name": "Chatter \"ß\"")")) << lines[0];
    EXPECT_EQ(lines[1], "{\"frame\": 1, \"log\": \"DLL: odd \\\"bytes\\\" \\\\ \\t \\u0001 "
                        "\xEF\xBF\xBD \xC3\xA9\"}");
    EXPECT_EQ(DisplayText(json.out), json.out);

    const RunnerResult text = RunRunner({"--log", "--frames", "1", "runner_chatter.so"});
    ASSERT_EQ(text.exitStatus, 0) << text.err;
    EXPECT_TRUE(Contains(text.out, "1\tDLL: odd \"bytes\" \\\\ \\t \\x01 \xEF\xBF\xBD \xC3\xA9\n"))
        << text.out;
    EXPECT_EQ(DisplayText(text.out), text.out);
}

// The faulting colony (team 0) faults in frame 3 before the idle one (team 1)
// is stepped: the standings of frame 3 are those of frame 2, and the run goes
// on. Both ants missed their step of frame 3: the faulting one left it before
// its upkeep, the idle one was never reached.
TEST(RunnerOutputTest, PluginFaultIsReportedAndTheRunGoesOn) {
    const RunnerResult run = RunRunner({"--json", "--every", "3", "--frames", "20", "--seed", "1",
                                        "frame_fault_third_step.so", "idle.so"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 1U + 1U + 7U) << run.out;
    EXPECT_TRUE(Contains(lines[1], R"({"frame": 3, "fault": "The plug-in of FaultsThirdStep)"))
        << lines[1];
    EXPECT_EQ(lines[2], R"({"frame": 3, "colonies": [{"team": 0, "name": "FaultsThirdStep", )"
                        R"("count": 1, "energy": 980)" +
                            kNothingCounted +
                            R"(}, {"team": 1, "name": "Idle", "count": 1, )"
                            R"("energy": 980)" +
                            kNothingCounted + "}]}");
    EXPECT_EQ(lines.back(), R"({"frame": 20, "colonies": [{"team": 0, "name": "FaultsThirdStep", )"
                            R"("count": 1, "energy": 810)" +
                                kNothingCounted +
                                R"(}, {"team": 1, "name": "Idle", )"
                                R"("count": 1, "energy": 810)" +
                                kNothingCounted + "}]}");
    EXPECT_TRUE(Contains(run.err, "plug-in fault: The plug-in of FaultsThirdStep")) << run.err;
    EXPECT_TRUE(Contains(run.err, "20 frames in")) << run.err;
}

TEST(RunnerOutputTest, SameSeedPrintsTheSameBytes) {
    const std::vector<std::string> colonies = {"runner_chatter.so", "frame_forager.so",
                                               "frame_forager.so"};
    auto run = [&](const std::string &seed) {
        std::vector<std::string> arguments = {"--log", "--every", "50", "--frames",
                                              "200",   "--seed",  seed};
        arguments.insert(arguments.end(), colonies.begin(), colonies.end());
        return RunRunner(arguments);
    };
    const RunnerResult first = run("42");
    const RunnerResult again = run("42");
    const RunnerResult other = run("43");
    ASSERT_EQ(first.exitStatus, 0) << first.err;
    EXPECT_GT(Lines(first.out).size(), 100U);
    EXPECT_EQ(first.out, again.out);
    EXPECT_NE(first.out, other.out);
}

// A run without --seed names its clock seed, and that seed repeats the run.
TEST(RunnerOutputTest, PrintedSeedRepeatsTheRun) {
    const RunnerResult first = RunRunner({"--log", "--frames", "50", "runner_chatter.so"});
    ASSERT_EQ(first.exitStatus, 0) << first.err;
    const std::string marker = "formicor-run: seed ";
    const size_t start = first.err.find(marker);
    ASSERT_NE(start, std::string::npos) << first.err;
    const size_t end = first.err.find('\n', start);
    const std::string seed = first.err.substr(start + marker.size(), end - start - marker.size());
    const RunnerResult again =
        RunRunner({"--log", "--frames", "50", "--seed", seed, "runner_chatter.so"});
    EXPECT_EQ(again.out, first.out);
}

TEST(RunnerOutputTest, ReportsRateOnStandardErrorWithoutProgressWhenPiped) {
    const RunnerResult run = RunRunner({"--frames", "30", "idle.so"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(Contains(run.err, "30 frames in ")) << run.err;
    EXPECT_TRUE(Contains(run.err, " frames/s, ")) << run.err;
    EXPECT_TRUE(Contains(run.err, " ant steps/s")) << run.err;
    EXPECT_FALSE(Contains(run.err, "\r")) << run.err;
    EXPECT_FALSE(Contains(run.out, " s:")) << run.out;
}

} // namespace
} // namespace formicor::test
