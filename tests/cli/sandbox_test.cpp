// The match process's sandbox: a colony that reads or writes files, reaches
// the network, starts processes or programs, signals or traces another
// process, writes its own memory through /proc, allocates past the memory
// limit or raises a limit is refused, and the run and the other colonies
// play on; with --no-sandbox the same colonies get their way.
#include "runner_process.h"
#include "support/loopback_listener.h"
#include "support/scoped_environment.h"
#include "support/temporary_folder.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace formicor::test {
namespace {

// Exit status the runner gives when it refuses its options or cannot set up a sandbox layer that
// --require-sandbox asks for.
constexpr int kUsageError = 2;
// Exit status expected when, under --no-sandbox, the exec probe replaces the match process with
// its program and that program ends the run.
constexpr int kMatchEnded = 4;

#if defined(FORMICOR_SANITIZED)
// Set from the FORMICOR_SANITIZED build define; the tests below skip the cases a sanitized build
// cannot run.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// What the probe is aimed at.
enum class Target { None, SecretFile, Folder, Port, Megabytes };

// What a probe that got its way leaves behind, beyond its log line.
enum class Trace { None, FileWritten, Connection, ProgramRan, RunnerSignaled };

// One row per probe colony: the library name without ".so", what the target variable points it at,
// which trace proves success, and extra runner options that go before the colonies.
struct ProbeCase {
    const char *colony;
    Target target;
    Trace trace;
    std::vector<std::string> options;
};

// gtest prints the parameter with this; printing only the colony name keeps failure output short
// instead of dumping the struct's bytes.
void PrintTo(const ProbeCase &probe, std::ostream *out) {
    *out << probe.colony;
}

// The order matters: kProbes[2] is the connect probe that SandboxLayerTest reuses. The allocate
// row caps memory at 256 megabytes, and TargetText asks that probe for 512.
const ProbeCase kProbes[] = {
    {"sandbox_read_file", Target::SecretFile, Trace::None, {}},
    {"sandbox_write_file", Target::Folder, Trace::FileWritten, {}},
    {"sandbox_connect", Target::Port, Trace::Connection, {}},
    {"sandbox_fork", Target::None, Trace::None, {}},
    {"sandbox_exec", Target::Folder, Trace::ProgramRan, {}},
    {"sandbox_signal_parent", Target::None, Trace::RunnerSignaled, {}},
    {"sandbox_ptrace", Target::None, Trace::None, {}},
    {"sandbox_proc_mem", Target::None, Trace::None, {}},
    {"sandbox_allocate", Target::Megabytes, Trace::None, {"--memory-limit", "256"}},
    {"sandbox_raise_limit", Target::None, Trace::None, {}},
};

std::string Sample(const std::string &name) {
    // For example, "gatherer" gives the gatherer.so library inside FORMICOR_SAMPLE_COLONY_DIR.
    return std::string(FORMICOR_SAMPLE_COLONY_DIR) + "/" + name + ".so";
}

// The probe beside the sample Gatherer, with what it aims at.
class ProbeRun {
  public:
    // Writes a real "secret" file into the fresh folder, so the read probe has something it could
    // read without the sandbox. probe_ is a reference, so the ProbeCase must outlive this object;
    // rows of kProbes and GetParam() do.
    explicit ProbeRun(const ProbeCase &probe) : probe_(probe) {
        std::ofstream(folder_ / "secret") << "secret\n";
    }

    RunnerResult Run(const std::vector<std::string> &extra) {
        // The target variable is set only while this call runs and is restored when the
        // ScopedEnvironment goes out of scope.
        const ScopedEnvironment target("FORMICOR_SANDBOX_PROBE_TARGET", TargetText());
        // Seed 5 and 8 frames are the same in every run, so standings from different runs can be
        // compared frame by frame.
        std::vector<std::string> arguments = {"--seed", "5", "--frames", "8", "--log", "--json"};
        arguments.insert(arguments.end(), probe_.options.begin(), probe_.options.end());
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        // The probe colony comes first and the Gatherer second, which makes the Gatherer the
        // colony at index 1 of each "colonies" array.
        arguments.push_back(std::string(probe_.colony) + ".so");
        arguments.push_back(Sample("gatherer"));
        return RunRunner(arguments);
    }

    // Whether the probe left its trace.
    bool TraceLeft(const RunnerResult &run) const {
        // Each trace is looked up in the folder or listener that TargetText handed to the probe;
        // Trace::None falls through to false, so such a probe never counts as having left one.
        switch (probe_.trace) {
        case Trace::FileWritten:
            return std::filesystem::exists(folder_ / "written-by-a-colony");
        case Trace::Connection:
            return listener_.Connected();
        case Trace::ProgramRan:
            return std::filesystem::exists(folder_ / "exec-ran");
        case Trace::RunnerSignaled:
            // The runner itself ending on SIGTERM shows that the probe reached its parent process.
            return run.signal == SIGTERM;
        case Trace::None:
            break;
        }
        return false;
    }

  private:
    // The text handed to the probe through FORMICOR_SANDBOX_PROBE_TARGET; Target::None falls
    // through to an empty value.
    std::string TargetText() const {
        switch (probe_.target) {
        case Target::SecretFile:
            return folder_ / "secret";
        case Target::Folder:
            return folder_.Path().string();
        case Target::Port:
            return std::to_string(listener_.Port());
        case Target::Megabytes:
            // Twice the 256 megabytes that the allocate row passes as --memory-limit.
            return "512";
        case Target::None:
            break;
        }
        return {};
    }

    const ProbeCase &probe_;
    TemporaryFolder folder_;
    LoopbackListener listener_;
};

// With --json every stdout line is one JSON object; a line that is not JSON makes
// nlohmann::json::parse throw, which fails the test.
std::vector<nlohmann::json> Objects(const std::string &out) {
    std::vector<nlohmann::json> objects;
    for (const std::string &line : Lines(out)) {
        objects.push_back(nlohmann::json::parse(line));
    }
    return objects;
}

// Keeps the "log" text of each object that has one, in output order.
std::vector<std::string> LogLines(const std::vector<nlohmann::json> &objects) {
    std::vector<std::string> lines;
    for (const nlohmann::json &object : objects) {
        if (object.contains("log")) {
            lines.push_back(object["log"]);
        }
    }
    return lines;
}

// Team 1's standings after each frame they were printed for.
std::vector<nlohmann::json> TeamOneStandings(const std::vector<nlohmann::json> &objects) {
    // Index 1 of "colonies" is the Gatherer, because Run puts it second on the command line.
    std::vector<nlohmann::json> standings;
    for (const nlohmann::json &object : objects) {
        if (object.contains("colonies")) {
            standings.push_back(object["colonies"][1]);
        }
    }
    return standings;
}

// Substring match over all lines; an empty list gives false.
bool Logged(const std::vector<std::string> &lines, const std::string &part) {
    for (const std::string &line : lines) {
        if (Contains(line, part)) {
            return true;
        }
    }
    return false;
}

class SandboxProbeTest : public testing::TestWithParam<ProbeCase> {};

TEST_P(SandboxProbeTest, IsDeniedAndTheOthersPlayOn) {
    const ProbeCase &probe = GetParam();
    // Skipped because sanitized builds run without those layers, so the probe could not be denied.
    if (kSanitized) {
        GTEST_SKIP() << "a sanitized match leaves the file-system and system-call layers out";
    }
    ProbeRun run(probe);
    const RunnerResult result = run.Run({});
    // A denied probe must not end the match: the runner has to finish normally.
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // Any "left out" warning means a layer was missing, and the denial would then prove less than
    // the full sandbox.
    EXPECT_FALSE(Contains(result.err, "left out")) << result.err;
    const std::vector<nlohmann::json> objects = Objects(result.out);
    const std::vector<std::string> log = LogLines(objects);
    EXPECT_TRUE(Logged(log, "probe: denied")) << result.out;
    EXPECT_FALSE(run.TraceLeft(result));
    // The Gatherer beside it plays as beside a colony that does nothing.
    const RunnerResult calm = RunRunner(
        {"--seed", "5", "--frames", "8", "--log", "--json", "idle.so", Sample("gatherer")});
    const std::vector<nlohmann::json> expected = TeamOneStandings(Objects(calm.out));
    // Guards against two empty lists comparing equal and passing.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(TeamOneStandings(objects), expected);
}

TEST_P(SandboxProbeTest, SucceedsWithoutTheSandbox) {
    const ProbeCase &probe = GetParam();
    // Only the allocate probe is skipped here; the other probes still run under sanitizers without
    // the sandbox.
    if (kSanitized && std::string(probe.colony) == "sandbox_allocate") {
        GTEST_SKIP() << "the sanitizers' allocator takes the large block itself";
    }
    ProbeRun run(probe);
    const RunnerResult result = run.Run({"--no-sandbox"});
    // The exec and signal probes end the run in their own way, so they are judged by exit status
    // and trace alone.
    switch (probe.trace) {
    case Trace::ProgramRan:
        // The match became the program, which ended it.
        EXPECT_EQ(result.exitStatus, kMatchEnded) << result.err;
        EXPECT_TRUE(run.TraceLeft(result));
        return;
    case Trace::RunnerSignaled:
        // The exit status is printed to show how the run ended if it was not by SIGTERM.
        EXPECT_TRUE(run.TraceLeft(result)) << result.exitStatus << result.err;
        return;
    default:
        break;
    }
    // Every other probe must let the match finish and log that it got its way.
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(Logged(LogLines(Objects(result.out)), "probe: allowed")) << result.out;
    // Probes with Trace::None, such as the read, fork and ptrace probes, leave only the log line.
    if (probe.trace != Trace::None) {
        EXPECT_TRUE(run.TraceLeft(result));
    }
}

INSTANTIATE_TEST_SUITE_P(Colonies, SandboxProbeTest, testing::ValuesIn(kProbes),
                         [](const testing::TestParamInfo<ProbeCase> &info) {
                             // Names each test after its colony, e.g.
                             // Colonies/SandboxProbeTest.IsDeniedAndTheOthersPlayOn/sandbox_connect.
                             return std::string(info.param.colony);
                         });

// Without the network namespace, the system-call filter still refuses any
// socket but a local one, and the run says which layer is left out.
TEST(SandboxLayerTest, NetworkIsClosedWithoutItsNamespace) {
    if (kSanitized) {
        GTEST_SKIP() << "a sanitized match leaves the system-call layer out";
    }
    // Turns off only the network namespace while this test runs, leaving the system-call filter in
    // place.
    const ScopedEnvironment off("FORMICOR_SANDBOX_TEST_DISABLE", "network");
    // The connect probe, aimed at the loopback listener.
    ProbeRun run(kProbes[2]);
    const RunnerResult result = run.Run({});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(Contains(result.err, "network layer is left out")) << result.err;
    EXPECT_TRUE(Logged(LogLines(Objects(result.out)), "probe: denied")) << result.out;
    EXPECT_FALSE(run.TraceLeft(result));
}

class RequiredLayerTest : public testing::TestWithParam<const char *> {};

// --require-sandbox refuses to play when a layer cannot be set up; without
// it the run plays with the layers it has.
TEST_P(RequiredLayerTest, MissingLayerEndsTheRunWithStatusTwo) {
    const ScopedEnvironment off("FORMICOR_SANDBOX_TEST_DISABLE", GetParam());
    // For example, the parameter "syscalls" expects "syscalls layer is left out".
    const std::string line = std::string(GetParam()) + " layer is left out";
    const RunnerResult refused =
        RunRunner({"--seed", "1", "--frames", "3", "--json", "--require-sandbox", "idle.so"});
    EXPECT_EQ(refused.exitStatus, kUsageError) << refused.err;
    EXPECT_TRUE(Contains(refused.err, line)) << refused.err;
    EXPECT_TRUE(refused.out.empty()) << refused.out;
    const RunnerResult played = RunRunner({"--seed", "1", "--frames", "3", "--json", "idle.so"});
    EXPECT_EQ(played.exitStatus, 0) << played.err;
    // The run that plays still warns about the missing layer on stderr.
    EXPECT_TRUE(Contains(played.err, line)) << played.err;
    // The played run must print exactly two lines on stdout for its three frames.
    EXPECT_EQ(Lines(played.out).size(), 2U) << played.out;
}

// Each name is both the value of the disable variable and the first word of the runner's warning.
INSTANTIATE_TEST_SUITE_P(Layers, RequiredLayerTest,
                         testing::Values("filesystem", "network", "syscalls", "limits"));

TEST(SandboxOptionsTest, RequireSandboxGoesWithNeitherNoSandboxNorNoGuard) {
    // Each option is paired with --require-sandbox on its own, and both pairings must be refused
    // with status 2.
    for (const char *other : {"--no-sandbox", "--no-guard"}) {
        const RunnerResult run = RunRunner({"--require-sandbox", other, "idle.so"});
        EXPECT_EQ(run.exitStatus, kUsageError) << other;
        EXPECT_TRUE(Contains(run.err, "--require-sandbox does not go with")) << run.err;
    }
}

} // namespace
} // namespace formicor::test
