/*
 * Runs the tournament tool end to end as a separate program and checks what it prints and stores.
 * Each test works in a TemporaryFolder and starts the tool through RunTournamentTool, or a plain
 * command through RunProgram. It then reads back the closing count line on stderr, the standings
 * and match lines on stdout, and the results file through ResultsDb or sqlite3 directly. The
 * subcommands covered are run, plan, import, report and ab, using test colonies that forage, idle,
 * lay eggs or fail in set ways. Standings and AbVerdict cut comparable parts out of the output, so
 * that different routes to the same results can be compared as text.
 */
#include "tournament/match_score.h"
#include "tournament/results_db.h"
#include "tournament_test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace formicor::test {

namespace {

using tournament::MatchStatus;
using tournament::ResultsDb;

// The standings table: the lines from the header to the summary line.
std::string Standings(const std::string &out) {
    // The cut ends just before " matches finished", so the count in front of that phrase stays in
    // the text: "…\n3 matches finished" leaves "…\n3". If either marker is missing the result is
    // empty, which is why tests check that one side is non-empty.
    const size_t start = out.find("Rank ");
    const size_t end = out.find(" matches finished");
    return start == std::string::npos || end == std::string::npos ? ""
                                                                  : out.substr(start, end - start);
}

// Three colonies and three seeds give three matches, each with every colony, played two at a time.
TEST(TournamentProcessTest, RunsStoresAndResumesWithoutPlayingAgain) {
    TemporaryFolder folder;
    const std::string db = folder / "results.sqlite";
    const std::vector<std::string> colonies{TestColony("frame_forager"), TestColony("idle"),
                                            TestColony("frame_egg_layer")};
    std::vector<std::string> command{"run",    "--frames", "40",   "--seeds", "3",
                                     "--jobs", "2",        "--db", db};
    command.insert(command.end(), colonies.begin(), colonies.end());
    const auto first = RunTournamentTool(command);
    ASSERT_EQ(first.exitStatus, 0) << first.err;
    // The closing line on stderr reads "N matches, P played now, F found", where F counts matches
    // already finished in the file.
    EXPECT_TRUE(Contains(first.err, "3 matches, 3 played now, 0 found")) << first.err;
    EXPECT_TRUE(Contains(first.out, "Forager")) << first.out;
    EXPECT_TRUE(Contains(first.out, "3 matches finished, 0 failed")) << first.out;
    {
        ResultsDb results(db);
        const auto matches = results.AllMatches();
        ASSERT_EQ(matches.size(), 3u);
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(matches[k].status, MatchStatus::kFinished);
            EXPECT_EQ(matches[k].lineup.size(), 3u);
            // Each lineup entry carries the colony file's hash, 64 hex digits for SHA-256.
            EXPECT_EQ(matches[k].lineup[0].sha256.size(), 64u);
            // lastFrame equals --frames, so these matches ran to the end.
            EXPECT_EQ(matches[k].outcome.lastFrame, 40);
            EXPECT_TRUE(Contains(matches[k].command, "--seed " + std::to_string(matches[k].seed)));
        }
    }
    // The same command again finds all three matches finished and plays none; its standings come
    // from the file alone.
    const auto again = RunTournamentTool(command);
    ASSERT_EQ(again.exitStatus, 0) << again.err;
    EXPECT_TRUE(Contains(again.err, "3 matches, 0 played now, 3 found")) << again.err;
    EXPECT_EQ(Standings(again.out), Standings(first.out));
    // command[4] is the value after --seeds. Raising it from 3 to 5 adds only the two new seeds'
    // matches.
    command[4] = "5";
    const auto more = RunTournamentTool(command);
    EXPECT_TRUE(Contains(more.err, "5 matches, 2 played now, 3 found")) << more.err;
    // report reads the file without playing and must match the latest run.
    const auto report = RunTournamentTool({"report", "--db", db});
    ASSERT_EQ(report.exitStatus, 0) << report.err;
    EXPECT_EQ(Standings(report.out), Standings(more.out));
}

// Played without disqualification, where a colony that ends the match
// process fails the match; by default it is disqualified instead and the
// match finishes.
// The matches "played now" in a run's closing line.
int PlayedNow(const std::string &err) {
    // Reads the number just before " played now". For "3 matches, 2 played now, 1 found" it takes
    // the text after the preceding space, 2, and it returns −1 when the phrase is missing.
    const size_t at = err.find(" played now");
    const size_t from = err.rfind(' ', at - 1);
    return at == std::string::npos ? -1 : std::stoi(err.substr(from + 1, at - from - 1));
}

// Two identical runs at once on one results file share the matches: each is
// played once, by the run that claimed it, and both print the same standings.
TEST(TournamentProcessTest, TwoRunsAtOnceOnOneFilePlayEachMatchOnce) {
    TemporaryFolder folder;
    // ChildProcesses runs any program, so the command starts with the tool's own path and names
    // the runner explicitly.
    std::vector<std::string> command{FORMICOR_TOURNAMENT,
                                     "run",
                                     "--runner",
                                     FORMICOR_RUNNER,
                                     "--frames",
                                     "200",
                                     "--seeds",
                                     "8",
                                     "--jobs",
                                     "1",
                                     "--db",
                                     folder / "shared.sqlite",
                                     TestColony("frame_forager"),
                                     TestColony("idle")};
    tournament::ChildProcesses both(300);
    // Both runs start at once with ids 0 and 1. WaitOne returns whichever ends first, so first and
    // second follow finishing order, not ids.
    both.Start(0, command);
    both.Start(1, command);
    const auto first = both.WaitOne().second;
    const auto second = both.WaitOne().second;
    ASSERT_EQ(first.exitStatus, 0) << first.err;
    ASSERT_EQ(second.exitStatus, 0) << second.err;
    // Each of the 8 matches is played by exactly one run: the two played-now counts add to 8,
    // however the work was split.
    EXPECT_EQ(PlayedNow(first.err) + PlayedNow(second.err), 8) << first.err << second.err;
    EXPECT_FALSE(Standings(first.out).empty());
    // Each run prints the standings of the whole file, including the matches the other run played.
    EXPECT_EQ(Standings(first.out), Standings(second.out));
    EXPECT_TRUE(Contains(first.out, "8 matches finished, 0 failed")) << first.out;
}

// A claim whose process is gone does not keep a match from being played.
TEST(TournamentProcessTest, AStaleClaimIsTakenOver) {
    TemporaryFolder folder;
    const std::string db = folder / "results.sqlite";
    const std::vector<std::string> colonies{TestColony("frame_forager"), TestColony("idle")};
    // plan records the two matches in the file without playing any.
    ASSERT_EQ(RunTournamentTool(
                  {"plan", "--frames", "20", "--seeds", "2", "--db", db, colonies[0], colonies[1]})
                  .exitStatus,
              0);
    // A process that has ended holds both claims.
    const auto gone = RunProgram({"/bin/true"});
    // /bin/true has exited by now, so its pid names a process that is gone.
    ASSERT_EQ(gone.exitStatus, 0);
    {
        sqlite3 *handle = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
        // The buffer is zero-filled and gethostname gets one byte less than its size, so the name
        // stays terminated even if cut short.
        char host[256] = {};
        gethostname(host, sizeof host - 1);
        // Every row gets the same claim: the gone pid on this very host. By host the claim looks
        // local, so only its pid shows it to be stale.
        const std::string sql = "UPDATE matches SET claimed_by = " + std::to_string(gone.pid) +
                                ", claim_host = '" + host + "'";
        EXPECT_EQ(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(handle);
    }
    const auto run = RunTournamentTool(
        {"run", "--frames", "20", "--seeds", "2", "--db", db, colonies[0], colonies[1]});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // Both matches are played despite the claims.
    EXPECT_TRUE(Contains(run.err, "2 matches, 2 played now")) << run.err;
}

TEST(TournamentProcessTest, AFailedMatchIsRecordedWithItsReasonAndTheTournamentGoesOn) {
    // culpritSlot is nullopt where no colony is to blame, as for a time-out. disqualifiedByDefault
    // says whether the default rules turn the failure into a disqualification instead.
    struct Case {
        std::string colony;
        std::string matchTimeout; // generous where the match ends by itself
        std::string reason;
        std::optional<int> culpritSlot; // in the match of seed 1
        bool disqualifiedByDefault;
    };
    // fault_kill and fault_exit end the match process and are disqualified by default. fault_spin
    // only runs past the 2 s limit, c_no_exec fails to load, and neither of those two is
    // disqualified.
    for (const Case &c :
         {Case{"fault_kill", "300", "The match process ended in ExecAI of Kill (team ", 1, true},
          Case{"fault_exit", "300", "at frame 1: exit or _exit called with status 7", 1, true},
          Case{"fault_spin", "2", "exceeded the match time limit of 2 s", std::nullopt, false},
          Case{"c_no_exec", "300", "c_no_exec.so: undefined symbol: ExecAI", 1, false}}) {
        TemporaryFolder folder;
        const std::string db = folder / "results.sqlite";
        // Plays the case's two colonies over two seeds into the given file. --no-disqualify goes
        // right after run, before the other options.
        auto run = [&](bool disqualify, const std::string &file) {
            std::vector<std::string> command{"run",
                                             "--frames",
                                             "30",
                                             "--seeds",
                                             "2",
                                             "--jobs",
                                             "2",
                                             "--match-timeout",
                                             c.matchTimeout,
                                             "--db",
                                             folder / file,
                                             TestColony("idle"),
                                             TestColony(c.colony)};
            if (!disqualify) {
                command.insert(command.begin() + 1, "--no-disqualify");
            }
            return RunTournamentTool(command);
        };
        if (c.disqualifiedByDefault) {
            // With disqualification, the faulty colony is ruled out at frame 1, both matches still
            // finish, and the reason is shown.
            const auto ruled = run(true, "ruled.sqlite");
            EXPECT_TRUE(Contains(ruled.out, "2 matches finished, 0 failed")) << ruled.out;
            EXPECT_TRUE(Contains(ruled.out, c.colony + ".so disqualified at frame 1: "))
                << ruled.out;
            EXPECT_TRUE(Contains(ruled.out, c.reason)) << ruled.out;
        }
        // Without it, every match fails and is stored with its reason; the tool still exits 0 and
        // lists the failures by seed.
        const auto result = run(false, "results.sqlite");
        ASSERT_EQ(result.exitStatus, 0) << c.colony << result.err;
        EXPECT_TRUE(Contains(result.out, "0 matches finished, 2 failed")) << result.out;
        EXPECT_TRUE(Contains(result.out, "failed: seed 2: ")) << result.out;
        ResultsDb results(db);
        const auto matches = results.AllMatches();
        ASSERT_EQ(matches.size(), 2u) << c.colony;
        for (const auto &match : matches) {
            EXPECT_EQ(match.status, MatchStatus::kFailed) << c.colony;
            EXPECT_TRUE(Contains(match.outcome.reason, c.reason)) << match.outcome.reason;
            if (match.seed == 1) {
                EXPECT_EQ(match.outcome.culpritSlot, c.culpritSlot) << c.colony;
            }
        }
    }
}

// The Asserter faults in each ant's third step: by default it is
// disqualified at frame 3 and ranked last while the others play on; with
// --no-disqualify its faults only end their frames, and are still shown.
TEST(TournamentProcessTest, AFaultingColonyIsDisqualifiedAndRankedLast) {
    TemporaryFolder folder;
    // The runner_abort path, compared against each lineup entry to find its slot.
    const std::string abort = TestColony("runner_abort");
    // The same tournament twice into separate files: once with the default rules, once with
    // --no-disqualify.
    for (const bool disqualify : {true, false}) {
        const std::string db = folder / (disqualify ? "out.sqlite" : "kept.sqlite");
        std::vector<std::string> command{"run",
                                         "--frames",
                                         "20",
                                         "--seeds",
                                         "3",
                                         "--jobs",
                                         "2",
                                         "--db",
                                         db,
                                         TestColony("frame_forager"),
                                         TestColony("idle"),
                                         abort};
        if (!disqualify) {
            command.insert(command.begin() + 1, "--no-disqualify");
        }
        const auto result = RunTournamentTool(command);
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_TRUE(Contains(result.out, "3 matches finished, 0 failed")) << result.out;
        EXPECT_TRUE(Contains(result.out, " Faults\n")) << result.out;
        ResultsDb results(db);
        for (const auto &match : results.AllMatches()) {
            ASSERT_EQ(match.status, MatchStatus::kFinished);
            // Places gives each slot's finishing place, 1 for first, so 3 is last of three.
            const std::vector<int> places = tournament::Places(match.outcome.slots);
            for (size_t slot = 0; slot < match.lineup.size(); ++slot) {
                if (match.lineup[slot].file != abort) {
                    // disqualifiedAt 0 means the colony was not disqualified.
                    EXPECT_EQ(match.outcome.slots[slot].disqualifiedAt, 0);
                    continue;
                }
                EXPECT_EQ(match.outcome.slots[slot].disqualifiedAt, disqualify ? 3 : 0);
                // Faults are counted in both modes.
                EXPECT_GE(match.outcome.slots[slot].faults, 1);
                if (disqualify) {
                    EXPECT_EQ(places[slot], 3) << match.seed;
                    // The stored runner command carries the flag that the default mode passes on.
                    EXPECT_TRUE(Contains(match.command, "--disqualify-on-fault"));
                    EXPECT_TRUE(Contains(result.out, "fault: seed " + std::to_string(match.seed) +
                                                         ": " + abort +
                                                         " disqualified at frame 3: "))
                        << result.out;
                }
            }
        }
        if (disqualify) {
            // Last in the table, with a fault in every match.
            const std::string table = Standings(result.out);
            // Appearing later in the table text means ranking lower; Asserter, Forager and Idle
            // are the names the colonies show in the table.
            EXPECT_GT(table.find("Asserter"), table.find("Forager")) << table;
            EXPECT_GT(table.find("Asserter"), table.find("Idle")) << table;
        } else {
            EXPECT_TRUE(Contains(result.out, abort + " faulted ")) << result.out;
            EXPECT_FALSE(Contains(result.out, "disqualified")) << result.out;
        }
    }
}

// Matches that stop once decided give the standings of matches played to
// the end.
TEST(TournamentProcessTest, MatchesStoppedWhenDecidedRankAsWholeOnes) {
    TemporaryFolder folder;
    std::vector<std::string> command{"run",
                                     "--frames",
                                     "60",
                                     "--seeds",
                                     "3",
                                     "--db",
                                     folder / "whole.sqlite",
                                     TestColony("frame_forager"),
                                     TestColony("runner_abort")};
    const auto whole = RunTournamentTool(command);
    // Index 6 is the --db value. It is replaced before the insertion at index 1 shifts every later
    // argument by one.
    command[6] = folder / "decided.sqlite";
    command.insert(command.begin() + 1, "--stop-when-decided");
    const auto decided = RunTournamentTool(command);
    ASSERT_EQ(decided.exitStatus, 0) << decided.err;
    EXPECT_FALSE(Standings(whole.out).empty());
    EXPECT_EQ(Standings(decided.out), Standings(whole.out));
    EXPECT_TRUE(Contains(decided.out, "3 matches finished, 0 failed")) << decided.out;
    ResultsDb results(folder / "decided.sqlite");
    for (const auto &match : results.AllMatches()) {
        // Every match stops at frame 3, where runner_abort is disqualified, out of the 60 frames
        // allowed.
        EXPECT_EQ(match.outcome.lastFrame, 3) << match.seed;
    }
}

// --record-dir: every match leaves a replay that plays back to its stored
// result and the replay's page beside it, and the report links both.
TEST(TournamentProcessTest, EveryMatchIsRecordedAndTheReportLinksItsReplayAndPage) {
    TemporaryFolder folder;
    // --record-dir keeps one replay per match, and --report writes the HTML report.
    const auto result =
        RunTournamentTool({"run", "--frames", "20", "--seeds", "2", "--db", folder / "r.sqlite",
                           "--record-dir", folder / "replays", "--report", folder / "r.html",
                           TestColony("frame_forager"), TestColony("idle")});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    ResultsDb results(folder / "r.sqlite");
    const auto matches = results.AllMatches();
    ASSERT_EQ(matches.size(), 2u);
    const std::string html = ReadText(folder / "r.html");
    for (const auto &match : matches) {
        ASSERT_TRUE(std::filesystem::exists(match.replay)) << match.replay;
        EXPECT_TRUE(Contains(html, "file://" + match.replay)) << match.replay;
        // The replay's page has the replay's name with the .html extension.
        const std::string page =
            std::filesystem::path(match.replay).replace_extension(".html").string();
        EXPECT_TRUE(Contains(html, "file://" + page)) << page;
        // Rendering the replay again must give the same page exactly.
        const auto again = RunProgram(
            {FORMICOR_RUNNER, "--replay", match.replay, "--html", folder / "again.html"});
        ASSERT_EQ(again.exitStatus, 0) << again.err;
        EXPECT_TRUE(ReadText(page) == ReadText(folder / "again.html")) << page;
        const auto played = RunProgram({FORMICOR_RUNNER, "--replay", match.replay, "--json"});
        ASSERT_EQ(played.exitStatus, 0) << played.err;
        // The last JSON line of the playback is for frame 20, the last of --frames 20. Each slot's
        // stored count and energy must appear in it.
        const std::string last = played.out.substr(played.out.rfind("{\"frame\": 20"));
        for (const auto &slot : match.outcome.slots) {
            EXPECT_TRUE(Contains(last, "\"count\": " + std::to_string(slot.count) +
                                           ", \"energy\": " + std::to_string(slot.energy)))
                << last;
        }
    }
    // Two seeds give two separate replay files.
    EXPECT_NE(matches[0].replay, matches[1].replay);
}

// A side whose colony faults loses its games, so the test decides against
// it, whichever side it is. --elo1 40: between the default hypotheses, 10
// Elo apart, even pairs that all go one way take about a hundred.
TEST(TournamentProcessTest, AnAbTestScoresAFaultingSideAsLosing) {
    struct Case {
        std::string base;
        std::string candidate;
        std::string verdict;
    };
    // The faulting colony is NEW in the first case and BASE in the second, so the verdict flips.
    for (const Case &c : {Case{"frame_forager", "runner_abort", "H0 accepted"},
                          Case{"runner_abort", "frame_forager", "H1 accepted"}}) {
        TemporaryFolder folder;
        // --max-pairs caps the test at 100 pairs, enough for --elo1 40 to decide.
        const auto result = RunTournamentTool(
            {"ab", "--frames", "10", "--max-pairs", "100", "--elo1", "40", "--jobs", "2", "--db",
             folder / "ab.sqlite", TestColony(c.base), TestColony(c.candidate)});
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_TRUE(Contains(result.out, "Verdict: " + c.verdict)) << result.out;
        // Disqualification finishes the matches instead of failing them, so no pair is dropped.
        EXPECT_FALSE(Contains(result.out, "left out for failed matches")) << result.out;
        EXPECT_TRUE(Contains(result.out, "disqualified at frame 3")) << result.out;
    }
}

TEST(TournamentProcessTest, APlanRunThroughGnuParallelAndImportedRatesLikeRun) {
    TemporaryFolder folder;
    const std::vector<std::string> colonies{TestColony("frame_forager"), TestColony("idle"),
                                            TestColony("frame_egg_layer")};
    // Appends the three colonies to a command.
    auto with = [&](std::vector<std::string> command) {
        command.insert(command.end(), colonies.begin(), colonies.end());
        return command;
    };
    // --seed-list fixes the seeds, so run and plan cover the same four matches.
    const auto run = RunTournamentTool(
        with({"run", "--frames", "60", "--seed-list", "3,8,13,21", "--db", folder / "run.sqlite"}));
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const auto plan = RunTournamentTool(with(
        {"plan", "--frames", "60", "--seed-list", "3,8,13,21", "--db", folder / "plan.sqlite"}));
    ASSERT_EQ(plan.exitStatus, 0) << plan.err;
    // The plan's output becomes the job list GNU parallel reads on stdin; --will-cite keeps its
    // citation notice out of the way.
    WriteText(folder / "matches.txt", plan.out);
    // One line per match, each a complete runner command.
    EXPECT_EQ(std::count(plan.out.begin(), plan.out.end(), '\n'), 4);
    // Each line is a command of its own; --group keeps every output whole.
    const auto parallel =
        RunProgram({"/bin/sh", "-c",
                    std::string(FORMICOR_PARALLEL) + " --will-cite --group -j 2 < '" +
                        folder / "matches.txt" + "' > '" + folder / "all.jsonl" + "'"});
    // Every job's output lands in all.jsonl, the one file import reads.
    ASSERT_EQ(parallel.exitStatus, 0) << parallel.err;
    const auto imported =
        RunTournamentTool({"import", "--db", folder / "plan.sqlite", folder / "all.jsonl"});
    ASSERT_EQ(imported.exitStatus, 0) << imported.err;
    EXPECT_TRUE(Contains(imported.err, "4 matches imported")) << imported.err;
    const auto report = RunTournamentTool({"report", "--db", folder / "plan.sqlite"});
    ASSERT_EQ(report.exitStatus, 0) << report.err;
    EXPECT_FALSE(Standings(run.out).empty());
    // The planned route rates the colonies exactly as run does.
    EXPECT_EQ(Standings(report.out), Standings(run.out));
    EXPECT_TRUE(Contains(report.out, "4 matches finished, 0 failed")) << report.out;
}

// The array script as Slurm would start it: one task per line of the plan,
// the task's number in SLURM_ARRAY_TASK_ID. The colony file changes between
// the tasks, so the runner of the second refuses it: the task still leaves
// its file, import records the match as failed, and once the file is back
// --retry-failed plays it.
TEST(TournamentProcessTest, TheSlurmArrayScriptKeepsFailuresAndImportRecordsThem) {
    TemporaryFolder folder;
    // A copy of the colony inside the folder, so it can be swapped under the plan later.
    const std::string colony = folder / "colony.so";
    std::filesystem::copy_file(TestColony("frame_forager"), colony);
    const std::string db = folder / "plan.sqlite";
    const std::vector<std::string> match{"--frames", "30", "--seeds", "2",
                                         "--db",     db,   colony,    TestColony("idle")};
    std::vector<std::string> plan{"plan"};
    plan.insert(plan.end(), match.begin(), match.end());
    const auto planned = RunTournamentTool(plan);
    ASSERT_EQ(planned.exitStatus, 0) << planned.err;
    // Plan lines pass each colony's hash with --sha256.
    EXPECT_TRUE(Contains(planned.out, " --sha256 ")) << planned.out;
    WriteText(folder / "matches.txt", planned.out);
    // Runs the array script as the given task number; its output goes to results/<number>.jsonl
    // under the folder.
    auto task = [&](const char *number) {
        return RunProgram({"/usr/bin/env", std::string("SLURM_ARRAY_TASK_ID=") + number, "/bin/sh",
                           FORMICOR_SLURM_SCRIPT, folder / "matches.txt", folder / "results"});
    };
    // Task 1 runs before the swap, with the planned file.
    EXPECT_EQ(task("1").exitStatus, 0);
    std::filesystem::copy_file(TestColony("idle"), colony,
                               std::filesystem::copy_options::overwrite_existing);
    // With the file swapped, the task exits 2 but still leaves its complete output, with no .part
    // file left over.
    EXPECT_EQ(task("2").exitStatus, 2);
    // The plan has only two lines, so task 3 has no match: it exits 1 and leaves no file.
    EXPECT_EQ(task("3").exitStatus, 1);
    EXPECT_TRUE(std::filesystem::exists(folder / "results/2.jsonl"));
    EXPECT_FALSE(std::filesystem::exists(folder / "results/2.jsonl.part"));
    EXPECT_FALSE(std::filesystem::exists(folder / "results/3.jsonl"));

    // With only task 1's file imported, the other planned match shows as not played, and import
    // warns about it.
    const auto first = RunTournamentTool({"import", "--db", db, folder / "results/1.jsonl"});
    EXPECT_TRUE(Contains(first.err, "1 matches imported")) << first.err;
    EXPECT_TRUE(Contains(first.err, "warning: 1 planned matches have no output yet")) << first.err;
    const auto waiting = RunTournamentTool({"report", "--db", db});
    EXPECT_TRUE(Contains(waiting.out, "1 matches finished, 0 failed, 1 not played")) << waiting.out;
    EXPECT_TRUE(Contains(waiting.out, "not played: seed ")) << waiting.out;

    // Task 2's file records a failed match with the runner's status as its reason, and the warning
    // is gone.
    const auto second = RunTournamentTool({"import", "--db", db, folder / "results/2.jsonl"});
    EXPECT_TRUE(Contains(second.err, "1 matches imported")) << second.err;
    EXPECT_FALSE(Contains(second.err, "warning")) << second.err;
    const auto report = RunTournamentTool({"report", "--db", db});
    EXPECT_TRUE(Contains(report.out, "1 matches finished, 1 failed\n")) << report.out;
    EXPECT_TRUE(Contains(report.out, "the runner exited with status 2")) << report.out;

    // The original colony again, so its hash matches the plan.
    std::filesystem::copy_file(TestColony("frame_forager"), colony,
                               std::filesystem::copy_options::overwrite_existing);
    std::vector<std::string> rerun{"run"};
    rerun.insert(rerun.end(), match.begin(), match.end());
    const auto kept = RunTournamentTool(rerun);
    // A plain run leaves a failed match alone: both matches are already stored, so none is played.
    EXPECT_TRUE(Contains(kept.err, "2 matches, 0 played now")) << kept.err;
    // --retry-failed plays just the failed match, and now both finish.
    rerun.insert(rerun.begin() + 1, "--retry-failed");
    const auto retried = RunTournamentTool(rerun);
    ASSERT_EQ(retried.exitStatus, 0) << retried.err;
    EXPECT_TRUE(Contains(retried.err, "2 matches, 1 played now")) << retried.err;
    EXPECT_TRUE(Contains(retried.out, "2 matches finished, 0 failed")) << retried.out;
}

// The A/B test's lines: from its colonies to its pair counts.
std::string AbVerdict(const std::string &out) {
    // Ends at the newline after "\nPairs ". The text is empty if "BASE " or that newline is
    // missing.
    const size_t start = out.find("BASE ");
    const size_t pairs = out.find("\nPairs ", start);
    const size_t end = out.find('\n', pairs + 1);
    return start == std::string::npos || end == std::string::npos ? ""
                                                                  : out.substr(start, end - start);
}

// An A/B test planned and played as a Slurm array of the script's tasks (two
// at once, through GNU parallel) decides as ab does on the same seeds: the
// same verdict, LLR and counts. A NEW whose matches fail loses those pairs
// there too, as the script's closing lines make the imported matches failed.
TEST(TournamentProcessTest, APlannedAbTestImportedDecidesAsAbDoes) {
    struct Case {
        std::string base;
        std::string candidate;
        std::vector<std::string> rule;
        std::string verdict;
    };
    // First case: a clear gain, accepted. Second case: NEW's matches end the process and, with
    // --no-disqualify, fail, so those pairs count as lost.
    for (const Case &c :
         {Case{"idle", "frame_forager", {}, "H1 accepted"},
          Case{"frame_forager", "fault_kill", {"--no-disqualify"}, "H0 accepted"}}) {
        TemporaryFolder folder;
        // Builds the arguments shared by ab and plan on the given file: at most 10 pairs, a wide
        // --elo1 of 150 so that few pairs decide, then the case's rule and the two colonies.
        auto command = [&](const std::string &what, const std::string &db) {
            std::vector<std::string> words{what,     "--frames", "20",   "--max-pairs", "10",
                                           "--elo1", "150",      "--db", folder / db};
            words.insert(words.end(), c.rule.begin(), c.rule.end());
            words.insert(words.end(), {TestColony(c.base), TestColony(c.candidate)});
            return words;
        };
        const auto direct = RunTournamentTool(command("ab", "ab.sqlite"));
        ASSERT_EQ(direct.exitStatus, 0) << direct.err;
        std::vector<std::string> plan = command("plan", "plan.sqlite");
        // --ab goes right after plan, making it an A/B plan.
        plan.insert(plan.begin() + 1, "--ab");
        const auto planned = RunTournamentTool(plan);
        ASSERT_EQ(planned.exitStatus, 0) << planned.err;
        // Ten pairs of two matches each, one line per match.
        EXPECT_EQ(std::count(planned.out.begin(), planned.out.end(), '\n'), 20);
        WriteText(folder / "matches.txt", planned.out);
        // One script task per number from 1 to 20, two at a time. Its exit status is not checked;
        // the imported files are what the test compares.
        RunProgram({"/bin/sh", "-c",
                    std::string(FORMICOR_PARALLEL) +
                        " --will-cite -j 2 SLURM_ARRAY_TASK_ID={} /bin/sh " +
                        FORMICOR_SLURM_SCRIPT + " '" + folder / "matches.txt" + "' '" +
                        folder / "results" + "' ::: $(seq 1 20)"});
        // One output file per task, named by task number.
        std::vector<std::string> import{"import", "--db", folder / "plan.sqlite"};
        for (int task = 1; task <= 20; ++task) {
            import.push_back(folder / ("results/" + std::to_string(task) + ".jsonl"));
        }
        const auto imported = RunTournamentTool(import);
        ASSERT_EQ(imported.exitStatus, 0) << imported.err;
        EXPECT_TRUE(Contains(imported.err, "20 matches imported")) << imported.err;
        EXPECT_TRUE(Contains(direct.out, "Verdict: " + c.verdict)) << direct.out;
        EXPECT_FALSE(AbVerdict(direct.out).empty());
        // The imported results must decide exactly as the direct ab run did.
        EXPECT_EQ(AbVerdict(imported.out), AbVerdict(direct.out));
        EXPECT_FALSE(Contains(imported.out, "left out for failed matches")) << imported.out;
        const auto report = RunTournamentTool({"report", "--db", folder / "plan.sqlite"});
        // report decides again from the plan's file alone.
        EXPECT_EQ(AbVerdict(report.out), AbVerdict(direct.out));
    }
}

// A failure that a colony causes fails again when retried.
TEST(TournamentProcessTest, ARetriedFaultFailsAgain) {
    TemporaryFolder folder;
    const std::vector<std::string> command{"run",
                                           "--no-disqualify",
                                           "--frames",
                                           "20",
                                           "--seeds",
                                           "1",
                                           "--db",
                                           folder / "r.sqlite",
                                           TestColony("idle"),
                                           TestColony("fault_exit")};
    // fault_exit without disqualification: the only match fails.
    const auto first = RunTournamentTool(command);
    EXPECT_TRUE(Contains(first.out, "0 matches finished, 1 failed")) << first.out;
    std::vector<std::string> again = command;
    // --retry-failed plays the failed match again, and it fails the same way.
    again.insert(again.begin() + 1, "--retry-failed");
    const auto retried = RunTournamentTool(again);
    EXPECT_TRUE(Contains(retried.err, "1 matches, 1 played now")) << retried.err;
    EXPECT_TRUE(Contains(retried.out, "0 matches finished, 1 failed")) << retried.out;
}

TEST(TournamentProcessTest, AnIdenticalCopyIsNotFoundStronger) {
    TemporaryFolder folder;
    const std::string copy = folder / "forager_copy.so";
    // The same library under another file name, so it counts as a separate colony.
    std::filesystem::copy_file(TestColony("frame_forager"), copy);
    const auto result =
        RunTournamentTool({"ab", "--frames", "40", "--max-pairs", "40", "--jobs", "2", "--db",
                           folder / "ab.sqlite", TestColony("frame_forager"), copy});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // Every pair is even: the ratio only ever falls.
    EXPECT_FALSE(Contains(result.out, "H1 accepted")) << result.out;
    // 40 pairs, all in the middle category: every pair splits even.
    EXPECT_TRUE(Contains(result.out, "Pairs 40 [0, 0, 40, 0, 0]")) << result.out;
    EXPECT_TRUE(Contains(result.out, "LLR -")) << result.out;
}

TEST(TournamentProcessTest, AClearlyStrongerColonyIsFoundStrongerWithinAFewHundredPairs) {
    // Once head to head, once in a field with an extra opponent.
    for (const bool inAField : {false, true}) {
        TemporaryFolder folder;
        std::vector<std::string> command{"ab",
                                         "--frames",
                                         "40",
                                         "--max-pairs",
                                         "300",
                                         "--jobs",
                                         "2",
                                         "--db",
                                         folder / "ab.sqlite",
                                         TestColony("idle"),
                                         TestColony("frame_forager")};
        if (inAField) {
            // Wider hypotheses: the default ones are shown head to head.
            command.insert(command.end(),
                           {"--opponents", TestColony("frame_egg_layer"), "--elo1", "30"});
        }
        const auto result = RunTournamentTool(command);
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_TRUE(Contains(result.out, "Verdict: H1 accepted: NEW is stronger")) << result.out;
        // The output names which form the test took.
        EXPECT_TRUE(Contains(result.out, inAField ? "in a field" : "head to head")) << result.out;
        // The report decides it again from the file alone.
        const auto report = RunTournamentTool({"report", "--db", folder / "ab.sqlite"});
        EXPECT_TRUE(Contains(report.out, "Verdict: H1 accepted: NEW is stronger")) << report.out;
    }
}

TEST(TournamentProcessTest, BadInputGetsAClearMessage) {
    TemporaryFolder folder;
    const std::string notADatabase = folder / "notes.sqlite";
    // 2048 bytes of text: a file that exists but is no SQLite database.
    WriteText(notADatabase, std::string(2048, 'n'));
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    };
    // Argument errors, including an unreadable colony and an unwritable report path, exit 2;
    // results files that cannot be used exit 1. Each message must name the problem.
    for (const Case &c : {
             Case{
                 {"run", "--db", folder / "a.sqlite", TestColony("idle")}, 2, "2 or more colonies"},
             Case{{"run", "--db", folder / "a.sqlite", TestColony("idle"), folder / "missing.so"},
                  2,
                  "cannot read the colony file"},
             Case{{"run", "--frames", "0", TestColony("idle"), TestColony("idle")}, 2, "--frames"},
             Case{{"run", "--seeds", "2", "--seed-list", "1", TestColony("idle")}, 2, "excludes"},
             Case{{"run", "--db", notADatabase, TestColony("idle"), TestColony("frame_forager")},
                  1,
                  "not a results file"},
             Case{{"report", "--db", folder / "none.sqlite"}, 1, "no results file"},
             Case{{"import", "--db", folder / "b.sqlite", notADatabase}, 1, "0 matches imported"},
             Case{{"sideways"}, 2, "subcommand"},
             Case{{"run", "--jobs", "many", TestColony("idle")}, 2, "--jobs"},
             Case{{"ab", "--elo0", "10", "--elo1", "0", TestColony("idle"), TestColony("idle")},
                  2,
                  "--elo0 must be below --elo1"},
             Case{{"ab", "--elo0", "5", "--elo1", "5", TestColony("idle"), TestColony("idle")},
                  2,
                  "--elo0 must be below --elo1"},
             Case{{"ab", "--alpha", "0.5", TestColony("idle"), TestColony("idle")},
                  2,
                  "--alpha and --beta must be above 0 and below 0.5"},
             Case{{"ab", "--beta", "0", TestColony("idle"), TestColony("idle")},
                  2,
                  "--alpha and --beta must be above 0 and below 0.5"},
             Case{{"plan", "--ab", TestColony("idle"), TestColony("idle"), TestColony("idle")},
                  2,
                  "plan --ab takes two colonies"},
             Case{{"plan", "--elo1", "20", TestColony("idle"), TestColony("idle")}, 2, "--ab"},
             Case{{"run", "--db", folder / "c.sqlite", "--report", folder / "missing/r.html",
                   TestColony("idle"), TestColony("frame_forager")},
                  2,
                  "cannot write " + folder / "missing/r.html" + ": No such file or directory"},
         }) {
        const auto result = RunTournamentTool(c.arguments);
        // arguments[0] identifies the case in a failure message.
        EXPECT_EQ(result.exitStatus, c.status) << c.arguments[0] << " " << result.err;
        EXPECT_TRUE(Contains(result.err, c.message)) << result.err;
    }
    // The tool must not have written to the file it could not use.
    EXPECT_EQ(ReadText(notADatabase), std::string(2048, 'n'));
    // A report that could not be written is found before any match is played.
    EXPECT_FALSE(std::filesystem::exists(folder / "c.sqlite"));
}

} // namespace

} // namespace formicor::test
