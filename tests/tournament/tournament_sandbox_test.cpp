// The sandbox layers each match ran under, as a tournament records and
// shows them: a probe colony that tries a forbidden thing plays beside two
// healthy ones, with every layer, with the network layer left out and with
// --no-sandbox.
#include "support/loopback_listener.h"
#include "support/scoped_environment.h"
#include "tournament/results_db.h"
#include "tournament_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace formicor::test {

namespace {

using tournament::MatchStatus;
using tournament::ResultsDb;

// One run of the tournament: which probe colony plays, what the environment or the command line
// turns off, and what the results database, the console and the HTML report must then show.
struct SandboxCase {
    const char *name;
    const char *probe;               // sandbox_write_file (a folder) or sandbox_connect (a port)
    const char *layersLeftOut;       // FORMICOR_SANDBOX_TEST_DISABLE; "" for none
    bool noSandbox;                  // the tournament's --no-sandbox
    bool probeGetsItsWay;            // the file written or the connection made
    std::vector<std::string> layers; // recorded for every match
    const char *summaryLine;
    const char *matchNote; // in the console and the report's match list; "" for none
};

// Only the --no-sandbox case expects the probe to succeed. The case without the network layer
// still expects no connection. Both reduced cases name each missing layer as absent in both of the
// 2 matches that --seeds 2 gives.
const SandboxCase kCases[] = {
    {"every layer, a file written",
     "sandbox_write_file",
     "",
     false,
     false,
     {"filesystem", "network", "syscalls", "limits"},
     "Sandbox: all four layers in every match",
     ""},
    {"every layer, a connection",
     "sandbox_connect",
     "",
     false,
     false,
     {"filesystem", "network", "syscalls", "limits"},
     "Sandbox: all four layers in every match",
     ""},
    {"no network layer, a connection",
     "sandbox_connect",
     "network",
     false,
     false,
     {"filesystem", "syscalls", "limits"},
     "Sandbox: all four layers in 0 of 2 matches; left out: network in 2",
     "network left out"},
    {"--no-sandbox, a file written",
     "sandbox_write_file",
     "",
     true,
     true,
     {},
     "Sandbox: all four layers in 0 of 2 matches; left out: filesystem in 2, network in 2, "
     "syscalls in 2, limits in 2",
     "filesystem, network, syscalls, limits left out"},
};

TEST(TournamentSandboxTest, EachMatchRecordsTheLayersItRanUnder) {
#if defined(FORMICOR_SANITIZED)
    GTEST_SKIP() << "a sanitized match leaves the file-system and system-call layers out";
#endif
    for (const SandboxCase &c : kCases) {
        SCOPED_TRACE(c.name);
        // A fresh folder per case keeps one case's database, report and written file from being
        // seen by the next case.
        TemporaryFolder folder;
        const std::string db = folder / "results.sqlite";
        const std::string report = folder / "report.html";
        const std::string target = folder / "target";
        std::filesystem::create_directory(target);
        // The listener is opened for every case, but its port reaches the probe only when the
        // probe connects; the file probe gets the target folder instead.
        LoopbackListener listener;
        const bool connects = std::string(c.probe) == "sandbox_connect";
        const ScopedEnvironment aim("FORMICOR_SANDBOX_PROBE_TARGET",
                                    connects ? std::to_string(listener.Port()) : target);
        const ScopedEnvironment off("FORMICOR_SANDBOX_TEST_DISABLE", c.layersLeftOut);
        // RunTournamentTool puts --runner right after "run", so this becomes: tool run --runner R
        // --frames 20 and so on.
        std::vector<std::string> command{"run", "--frames", "20", "--seeds",  "2",   "--jobs",
                                         "2",   "--db",     db,   "--report", report};
        if (c.noSandbox) {
            command.push_back("--no-sandbox");
        }
        // The colonies follow every option, with the probe placed between the two healthy ones.
        command.insert(command.end(), {TestColony("frame_forager"), TestColony(c.probe),
                                       TestColony("frame_egg_layer")});
        const auto result = RunTournamentTool(command);
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        // A probe that the sandbox stops does not make its match fail: both matches must still
        // finish.
        EXPECT_TRUE(Contains(result.out, "2 matches finished, 0 failed")) << result.out;

        // Success is read from outside the tournament: either the listener saw a connection, or
        // the probe left written-by-a-colony in the target folder.
        const bool happened = connects ? listener.Connected()
                                       : std::filesystem::exists(target + "/written-by-a-colony");
        EXPECT_EQ(happened, c.probeGetsItsWay);

        ResultsDb results(db);
        const auto matches = results.AllMatches();
        ASSERT_EQ(matches.size(), 2u);
        for (const auto &match : matches) {
            EXPECT_EQ(match.status, MatchStatus::kFinished);
            // The layer list must be recorded even when it is empty, as under --no-sandbox, so
            // that a missing value and an empty list can be told apart.
            ASSERT_TRUE(match.outcome.sandboxLayers.has_value());
            EXPECT_EQ(*match.outcome.sandboxLayers, c.layers);
        }

        // The newline makes the summary match only at a line ending, so a longer summary that
        // starts with the same words would not pass.
        const std::string line = std::string(c.summaryLine) + "\n";
        const std::string html = ReadText(report);
        EXPECT_TRUE(Contains(result.out, line)) << result.out;
        EXPECT_TRUE(Contains(html, "<p id=\"sandbox\">" + std::string(c.summaryLine) + "</p>"));
        const std::string note = c.matchNote;
        // With an empty note the search text becomes "sandbox: seed N: ", which must then be
        // absent, so healthy matches print no per-match sandbox line at all.
        for (const char *seed : {"1", "2"}) {
            EXPECT_EQ(Contains(result.out, "sandbox: seed " + std::string(seed) + ": " + note),
                      !note.empty())
                << result.out;
        }
        EXPECT_EQ(Contains(html, "sandbox: " + note + "</span>"), !note.empty());

        // The report read back from the file says the same.
        const auto again = RunTournamentTool({"report", "--db", db});
        ASSERT_EQ(again.exitStatus, 0) << again.err;
        EXPECT_TRUE(Contains(again.out, line)) << again.out;
    }
}

} // namespace

} // namespace formicor::test
