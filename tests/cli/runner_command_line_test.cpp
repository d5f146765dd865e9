// formicor-run's command line: help, bad input, the plug-in files and how
// they fill the slots.
#include "runner_process.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace formicor::test {
namespace {

// Status 0 with nothing on standard error, and every listed option name appears in standard
// output.
TEST(RunnerCommandLineTest, HelpExplainsEveryOption) {
    const RunnerResult run = RunRunner({"--help"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_TRUE(run.err.empty()) << run.err;
    for (const char *word : {"Usage: formicor-run", "--frames N", "--seed S", "--log", "--every K",
                             "--json", "--call-timeout MS", "--load-timeout MS", "Exit status"}) {
        EXPECT_TRUE(Contains(run.out, word)) << word;
    }
}

// One refused command line. Its name suffixes the test name, its arguments go before a plug-in
// file, and its complaint is a fragment the error line must hold.
struct BadCommandLine {
    const char *name;
    std::vector<std::string> arguments;
    const char *complaint;
};

// Lets gtest print a case by its name rather than dumping the struct.
void PrintTo(const BadCommandLine &line, std::ostream *out) {
    *out << line.name;
}

class RunnerBadCommandLineTest : public ::testing::TestWithParam<BadCommandLine> {};

// One clear line on standard error, nothing on standard output, status 2.
TEST_P(RunnerBadCommandLineTest, IsRefusedWithOneLineAndStatusTwo) {
    std::vector<std::string> arguments = GetParam().arguments;
    // Putting "idle.so" first gives every case a plug-in file, so the refusal comes from the
    // options alone. ChangedFile's all-zero digest is checked against this file.
    arguments.insert(arguments.begin(), "idle.so");
    const RunnerResult run = RunRunner(arguments);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_TRUE(run.out.empty()) << run.out;
    // ASSERT stops here, so the content checks below run only on a single error line.
    ASSERT_EQ(Lines(run.err).size(), 1U) << run.err;
    EXPECT_TRUE(Contains(run.err, "formicor-run: ")) << run.err;
    EXPECT_TRUE(Contains(run.err, GetParam().complaint)) << run.err;
}

// The lambda names each instance after its name field, such as .../UnknownOption. 2147483648 is
// one past the largest 32-bit int, and 18446744073709551616 is 2^64, one past the largest 64-bit
// unsigned value.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerBadCommandLineTest,
    ::testing::Values(
        BadCommandLine{"UnknownOption", {"--fast"}, "unknown option '--fast'"},
        BadCommandLine{"MissingValue", {"--frames"}, "--frames needs a value"},
        BadCommandLine{"TextForFrames", {"--frames", "many"}, "not 'many'"},
        BadCommandLine{"NegativeFrames", {"--frames", "-5"}, "not '-5'"},
        BadCommandLine{"ZeroFrames", {"--frames=0"}, "from 1 to"},
        BadCommandLine{"FramesBeyondRange", {"--frames", "2147483648"}, "not '2147483648'"},
        BadCommandLine{"TrailingText", {"--frames", "10x"}, "not '10x'"},
        BadCommandLine{"ZeroEvery", {"--every", "0"}, "--every needs"},
        BadCommandLine{"NegativeSeed", {"--seed", "-1"}, "--seed needs"},
        BadCommandLine{"SeedBeyondRange", {"--seed", "18446744073709551616"}, "--seed needs"},
        BadCommandLine{"SeedMissing", {"--seed"}, "--seed needs a value"},
        BadCommandLine{"NegativeLoadTimeout", {"--load-timeout", "-1"}, "--load-timeout needs"},
        BadCommandLine{"ValueForFlag", {"--json=yes"}, "--json takes no value"},
        BadCommandLine{"ShortDigest", {"--sha256", "abc"}, "--sha256 needs 64 hexadecimal digits"},
        BadCommandLine{"TooManyDigests",
                       {"--sha256", std::string(64, 'a'), "--sha256", std::string(64, 'b')},
                       "more --sha256 digests than plug-in files"},
        BadCommandLine{"ChangedFile", {"--sha256", std::string(64, '0')}, "refused: idle.so has"},
        BadCommandLine{"StopAndDisqualify",
                       {"--stop-on-fault", "--disqualify-on-fault"},
                       "do not go together"}),
    [](const ::testing::TestParamInfo<BadCommandLine> &info) { return info.param.name; });

// The file's own digest (taken from the refusal of a wrong one) lets it play,
// in either case.
TEST(RunnerCommandLineTest, TheRightDigestPlaysAndAWrongOneIsRefused) {
    // A deliberately wrong digest makes the refusal quote the file's real SHA-256 right after the
    // phrase below.
    const RunnerResult refused = RunRunner({"--sha256", std::string(64, 'f'), "idle.so"});
    EXPECT_EQ(refused.exitStatus, 2);
    const std::string said = "idle.so has SHA-256 ";
    const size_t at = refused.err.find(said);
    ASSERT_NE(at, std::string::npos) << refused.err;
    // Takes the 64 characters that follow the phrase as the real digest.
    std::string digest = refused.err.substr(at + said.size(), 64);
    const RunnerResult played = RunRunner({"--frames", "2", "--sha256", digest, "idle.so"});
    EXPECT_EQ(played.exitStatus, 0) << played.err;
    // Upper-casing checks that the digest is accepted in either case. The cast to unsigned char
    // keeps toupper's argument in its valid range.
    for (char &c : digest) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    EXPECT_EQ(RunRunner({"--frames", "2", "--sha256", digest, "idle.so"}).exitStatus, 0);
}

// The k-th file is tried in slot k: a file that fails leaves its slot empty,
// the files after it keep their slots, and the run goes on.
TEST(RunnerCommandLineTest, FailedLoadLeavesItsSlotEmptyAndTheRunGoesOn) {
    // The files fill slots 0 to 3. missing.so cannot be opened and runner_without_exec.so lacks
    // ExecAI, so only teams 0 and 3 should play.
    const RunnerResult run = RunRunner({"--json", "--frames", "2", "idle.so", "missing.so",
                                        "runner_without_exec.so", "frame_egg_layer.so"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(Contains(run.err, "an error occured while loading missing.so\n\n")) << run.err;
    EXPECT_TRUE(Contains(run.err, "Couldnt find ExecAI in target DLL\n\n")) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    // The first line lists every plug-in with its load result, and the second holds the frame-2
    // standings.
    ASSERT_EQ(lines.size(), 2U) << run.out;
    EXPECT_TRUE(Contains(lines[0], R"({"team": 1, "file": "missing.so", "loaded": false)"))
        << lines[0];
    EXPECT_TRUE(Contains(lines[0], R"({"team": 2, "file": "runner_without_exec.so", )"
                                   R"("loaded": false)"))
        << lines[0];
    // The failed teams 1 and 2 are absent from the standings, and the egg layer keeps team number
    // 3 rather than moving up.
    EXPECT_EQ(lines[1], R"({"frame": 2, "colonies": [{"team": 0, "name": "Idle", "count": 1, )"
                        R"("energy": 980)" +
                            kNothingCounted +
                            R"(}, {"team": 3, "name": "EggLayer", "count": 2, )"
                            R"("energy": 950)" +
                            kNothingCounted + "}]}");
}

// A path is taken relative to the working folder, never looked up elsewhere:
// "idle.so" is found in the colonies' folder, a folder-less system library
// name is not.
TEST(RunnerCommandLineTest, PathsAreTakenRelativeToTheWorkingFolder) {
    // "./idle.so" names a folder and loads; "libc.so.6" has none, so it is not found even though
    // it is a system library.
    const RunnerResult run = RunRunner({"--frames", "1", "./idle.so", "libc.so.6"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(Contains(run.err, "an error occured while loading libc.so.6")) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 2U) << run.out;
    EXPECT_TRUE(Contains(lines[1], "Idle")) << lines[1];
}

TEST(RunnerCommandLineTest, MoreThanTwelveFilesUseTheFirstTwelve) {
    std::vector<std::string> arguments = {"--frames", "1"};
    // Thirteen idle files plus the egg layer make 14, so the egg layer, 14th, falls outside the
    // first 12.
    for (int i = 0; i < 13; ++i) {
        arguments.push_back("idle.so");
    }
    arguments.push_back("frame_egg_layer.so");
    const RunnerResult run = RunRunner(arguments);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(Contains(run.err, "14 plug-in files given; only the first 12 are used")) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    // One line plus one per used colony, so the last colony shown is team 11.
    ASSERT_EQ(lines.size(), 1U + 12U) << run.out;
    EXPECT_TRUE(Contains(lines.back(), "   11  Idle")) << lines.back();
    EXPECT_FALSE(Contains(run.out, "EggLayer"));
}

TEST(RunnerCommandLineTest, WithoutPluginsTheGroundRunsAlone) {
    // With no plug-in files, the header holds an empty plugins array and echoes seed 9, and the
    // final standings line holds an empty colonies array.
    const RunnerResult run = RunRunner({"--json", "--frames", "5", "--seed", "9"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::vector<std::string> expected = {R"({"seed": 9, "plugins": []})",
                                               R"({"frame": 5, "colonies": []})"};
    EXPECT_EQ(Lines(run.out), expected);
}

// "--" ends the options, so a file whose name starts with '-' can be given.
TEST(RunnerCommandLineTest, DoubleDashEndsTheOptions) {
    // After "--", "--json" is a file name rather than an option, so its load fails while the run
    // still ends with status 0.
    const RunnerResult run = RunRunner({"--frames", "1", "--", "--json"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(Contains(run.err, "an error occured while loading --json")) << run.err;
}

} // namespace
} // namespace formicor::test
