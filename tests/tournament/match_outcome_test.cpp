/*
 * Tests how formicor-run's output becomes a MatchOutcome. ParseRunnerOutput reads the JSON lines:
 * one plugins record, then frame records. OutcomeOfProcess adds how the process ended, which sets
 * the failure reason and the slot to blame. Places ranks slots and PairScore compares two places.
 * RunnerArguments builds the runner's arguments, and ShellLine quotes them into one shell line.
 */
#include "tournament/match_outcome.h"
#include "tournament/match_score.h"
#include "tournament/runner_command.h"

#include <gtest/gtest.h>

namespace formicor::test {

namespace {

using namespace tournament;

// After the plugins record come a log record, a record of unknown shape, a line that is not JSON
// and an extra plug-in key. Parsing must pass over all of them and still reach the frame 4
// standings.
const std::string kTwoColonies =
    R"({"seed": 7, "plugins": [{"team": 0, "file": "a.so", "loaded": true, "name": "A", "extra": 1}, {"team": 1, "file": "b.so", "loaded": true, "name": "B"}]}
{"frame": 1, "log": "hello"}
{"frame": 2, "colonies": [{"team": 0, "name": "A", "count": 3, "energy": 900}, {"team": 1, "name": "B", "count": 1, "energy": 100, "fights_won": 4}]}
{"unknown": "record"}
not json at all
{"frame": 4, "colonies": [{"team": 0, "name": "A", "count": 5, "energy": 1200}, {"team": 1, "name": "B", "count": 0, "energy": 0}]}
)";

TEST(MatchOutcomeTest, ReadsTheStandingsAndIgnoresWhatItDoesNotKnow) {
    // Frame 4 is the frame the output must reach. The standings come from the last colonies
    // record, and each colonies record (frames 2 and 4) adds one sample per slot. B's count of 0
    // at frame 4 makes its extinction frame 4. A, still alive, keeps 0 there.
    const MatchOutcome outcome = ParseRunnerOutput(kTwoColonies, 4);
    EXPECT_FALSE(outcome.failed) << outcome.reason;
    EXPECT_EQ(outcome.seed, 7u);
    EXPECT_EQ(outcome.files, (std::vector<std::string>{"a.so", "b.so"}));
    ASSERT_EQ(outcome.slots.size(), 2u);
    EXPECT_EQ(outcome.slots[0].name, "A");
    EXPECT_EQ(outcome.slots[0].count, 5);
    EXPECT_EQ(outcome.slots[0].energy, 1200);
    EXPECT_EQ(outcome.slots[0].extinctAt, 0);
    EXPECT_EQ(outcome.slots[1].extinctAt, 4);
    ASSERT_EQ(outcome.slots[0].samples.size(), 2u);
    EXPECT_EQ(outcome.slots[0].samples[0].frame, 2);
    EXPECT_EQ(outcome.slots[0].samples[0].count, 3);
}

TEST(MatchOutcomeTest, OutputThatStopsEarlyOrAColonyThatDidNotLoadFailsTheMatch) {
    // The same output asked to reach frame 10 ends at frame 4, which fails the match. Empty output
    // fails it too.
    const MatchOutcome early = ParseRunnerOutput(kTwoColonies, 10);
    EXPECT_TRUE(early.failed);
    EXPECT_EQ(early.reason, "the output ends before frame 10");
    EXPECT_TRUE(ParseRunnerOutput("", 10).failed);
    // A plugins entry with loaded false fails the match, blames that entry's slot and names its
    // file in the reason.
    const MatchOutcome unloaded = ParseRunnerOutput(
        R"({"seed": 1, "plugins": [{"team": 0, "file": "a.so", "loaded": true, "name": "A"}, {"team": 1, "file": "broken.so", "loaded": false, "name": ""}]}
{"frame": 3, "colonies": [{"team": 0, "name": "A", "count": 5, "energy": 1200}]}
)",
        3);
    EXPECT_TRUE(unloaded.failed);
    EXPECT_EQ(unloaded.culpritSlot, 1);
    EXPECT_NE(unloaded.reason.find("broken.so"), std::string::npos);

    // When the entry carries its own reason, that text follows "did not load: " in the message.
    const MatchOutcome told = ParseRunnerOutput(
        R"({"seed": 1, "plugins": [{"team": 0, "file": "broken.so", "loaded": false, "name": "", "reason": "broken.so: file too short"}]}
)",
        3);
    EXPECT_EQ(told.reason,
              "the colony in slot 0 (broken.so) did not load: broken.so: file too short");
}

TEST(MatchOutcomeTest, TheWayTheProcessEndedGivesTheReason) {
    // The last record is a fault naming team 1 at frame 2, after which the output stops.
    const std::string faultThenNothing =
        R"({"seed": 1, "plugins": [{"team": 0, "file": "a.so", "loaded": true, "name": "A"}, {"team": 1, "file": "b.so", "loaded": true, "name": "B"}]}
{"frame": 2, "fault": "The plug-in of B (team 1) failed in ExecAI at frame 2 with SIGSEGV."}
)";
    struct Case {
        ProcessResult process;
        std::string reason;
        std::optional<int> culprit;
    };
    ProcessResult crashed;
    // Signal 6 is reported by its name. The culprit becomes slot 1, the team the last fault record
    // names.
    crashed.signal = 6;
    crashed.out = faultThenNothing;
    ProcessResult exited;
    exited.exited = true;
    exited.exitStatus = 7;
    // The reason carries the standard-error line "something went wrong", but not the seed line
    // before it.
    exited.err = "formicor-run: seed 1\nsomething went wrong\n";
    ProcessResult timedOut;
    // The reason quotes the time limit passed as the third argument of OutcomeOfProcess.
    timedOut.timedOut = true;
    ProcessResult fine;
    fine.exited = true;
    // A normal exit with output reaching frame 4 is no failure and blames nobody, even though a
    // fault record for A follows.
    fine.out = kTwoColonies + R"({"frame": 4, "fault": "The plug-in of A (team 0) failed"})"
                              "\n";
    for (const Case &c :
         {Case{crashed, "the runner crashed with SIGABRT", 1},
          Case{exited, "the runner exited with status 7: something went wrong", std::nullopt},
          Case{timedOut, "exceeded the match time limit of 2.5 s", std::nullopt},
          Case{fine, "", std::nullopt}}) {
        // The call passes 4 frames and a match time limit of 2.5 s.
        const MatchOutcome outcome = OutcomeOfProcess(c.process, 4, 2.5);
        EXPECT_EQ(outcome.failed, !c.reason.empty()) << c.reason;
        EXPECT_EQ(outcome.reason, c.reason);
        EXPECT_EQ(outcome.culpritSlot, c.culprit) << c.reason;
    }
}

// Worked cases: more ants place higher, and on equal counts more energy does. Equal count and
// energy share a place, and the next place skips (two colonies on 2, the extinct one 4th). Extinct
// colonies follow the living, with later extinction better. A disqualified colony ranks below even
// one extinct at frame 20, and among disqualified ones the later frame ranks higher.
TEST(MatchScoreTest, PlacesByCountThenEnergyWithExtinctionLast) {
    auto living = [](int32_t count, int32_t energy) {
        return SlotResult{"", count, energy, 0, {}, 0, 0, {}};
    };
    auto extinct = [](int32_t frame) { return SlotResult{"", 0, 0, frame, {}, 0, 0, {}}; };
    // Disqualified at a frame, with many ants still on the field.
    auto out = [](int32_t frame) { return SlotResult{"", 90, 900, 0, {}, 1, frame, "fault"}; };
    struct Case {
        std::vector<SlotResult> slots;
        std::vector<int> places;
    };
    for (const Case &c : {
             Case{{living(10, 5), living(20, 1)}, {2, 1}},
             Case{{living(10, 5), living(10, 9)}, {2, 1}},
             Case{{living(10, 5), living(10, 5)}, {1, 1}},
             Case{{extinct(500), living(1, 1), extinct(900)}, {3, 1, 2}},
             Case{{extinct(500), extinct(500), living(3, 0)}, {2, 2, 1}},
             Case{{living(4, 4), living(9, 1), living(4, 4), extinct(10)}, {2, 1, 2, 4}},
             Case{{out(300), living(1, 1), extinct(20)}, {3, 1, 2}},
             Case{{out(100), out(300), living(2, 2)}, {3, 2, 1}},
         }) {
        EXPECT_EQ(Places(c.slots), c.places);
    }
    // The first place is the side scored: a better place gives 1, the same place 0.5 and a worse
    // place 0.
    EXPECT_EQ(PairScore(1, 2), 1.0);
    EXPECT_EQ(PairScore(2, 2), 0.5);
    EXPECT_EQ(PairScore(3, 2), 0.0);
}

// The fixed options come first, then any call timeout, --no-sandbox, the fault rule and digests,
// then "--" and the files. A path with a space is single-quoted, and an embedded quote closes the
// quotes, adds an escaped quote and reopens.
TEST(RunnerCommandTest, CommandLinesQuoteWhatAShellWouldSplit) {
    MatchSettings settings;
    settings.frames = 500;
    const auto arguments = RunnerArguments("/opt/f/formicor-run", settings, 42,
                                           {{"/c/a b.so", ""}, {"/c/it's.so", ""}});
    EXPECT_EQ(ShellLine(arguments),
              "/opt/f/formicor-run --json --frames 500 --every 5 --seed 42 -- '/c/a b.so' "
              "'/c/it'\\''s.so'");
    settings.callTimeoutMs = 100;
    // Counting from the program at 0: --json 1, --frames 2, 500 3, --every 4, 5 5, --seed 6, 1 7,
    // so --call-timeout is at 8.
    EXPECT_EQ(RunnerArguments("r", settings, 1, {})[8], "--call-timeout");
    settings.noSandbox = true;
    EXPECT_EQ(ShellLine(RunnerArguments("r", settings, 1, {{"a.so", ""}})),
              "r --json --frames 500 --every 5 --seed 1 --call-timeout 100 --no-sandbox -- a.so");
    settings.disqualifyOnFault = true;
    const std::string digest(64, 'e');
    const std::string other(64, '0');
    // With digests given, one --sha256 per file follows the fault rule, in lineup order.
    EXPECT_EQ(ShellLine(RunnerArguments("r", settings, 1, {{"a.so", digest}, {"b.so", other}})),
              "r --json --frames 500 --every 5 --seed 1 --call-timeout 100 --no-sandbox "
              "--disqualify-on-fault --sha256 " +
                  digest + " --sha256 " + other + " -- a.so b.so");
}

} // namespace

} // namespace formicor::test
