// formicor-tournament's plan played as a job array of a real Slurm: a
// controller and one node on this machine, started by the test.
#include "single_node_slurm.h"
#include "tournament_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace formicor::test {

namespace {

// The standings table and the count of finished and failed matches.
std::string StandingsAndCounts(const std::string &out) {
    const size_t start = out.find("Rank ");
    const size_t end = out.find(" failed", start);
    return start == std::string::npos || end == std::string::npos ? ""
                                                                  : out.substr(start, end - start);
}

// A plan of eight matches, four of which fail (a colony that ends the match
// process, played without disqualification), submitted with sbatch as an
// array of the script's tasks: the array ends, the failing tasks leave their
// files, and the import rates as run does on the same matches.
TEST(TournamentSlurmTest, APlanSubmittedAsAnArrayImportsLikeRun) {
    TemporaryFolder folder;
    const SingleNodeSlurm slurm(
        {FORMICOR_MUNGED, FORMICOR_SLURMCTLD, FORMICOR_SLURMD, FORMICOR_SBATCH, FORMICOR_SINFO},
        folder.Path());
    if (!slurm.Failure().empty()) {
        GTEST_SKIP() << "no single-node Slurm here: " << slurm.Failure();
    }
    auto command = [&](const std::string &what, const std::string &db) {
        return std::vector<std::string>{what,
                                        "--no-disqualify",
                                        "--group-size",
                                        "2",
                                        "--frames",
                                        "30",
                                        "--seeds",
                                        "4",
                                        "--db",
                                        folder / db,
                                        TestColony("frame_forager"),
                                        TestColony("idle"),
                                        TestColony("frame_egg_layer"),
                                        TestColony("fault_kill")};
    };
    const auto run = RunTournamentTool(command("run", "run.sqlite"));
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    ASSERT_TRUE(Contains(run.out, "4 matches finished, 4 failed")) << run.out;

    const auto plan = RunTournamentTool(command("plan", "plan.sqlite"));
    ASSERT_EQ(plan.exitStatus, 0) << plan.err;
    WriteText(folder / "matches.txt", plan.out);
    std::filesystem::create_directories(folder.Path() / "results");
    const auto array =
        RunProgram({"/usr/bin/env", "SLURM_CONF=" + slurm.ConfigFile(), FORMICOR_SBATCH, "--wait",
                    "--array=1-8", "--chdir=" + folder.Path().string(),
                    "--output=" + folder / "results/slurm-%A_%a.log", FORMICOR_SLURM_SCRIPT,
                    folder / "matches.txt", folder / "results"});
    ASSERT_FALSE(array.timedOut);
    // sbatch --wait ends with the highest status of the array's tasks: the
    // failing runners' 4.
    EXPECT_EQ(array.exitStatus, 4) << array.out << array.err;
    std::vector<std::string> import{"import", "--db", folder / "plan.sqlite"};
    int failedTasks = 0;
    for (int task = 1; task <= 8; ++task) {
        const std::string file = folder / ("results/" + std::to_string(task) + ".jsonl");
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        failedTasks += Contains(ReadText(file), "\"runner_exit_status\": 4") ? 1 : 0;
        import.push_back(file);
    }
    EXPECT_EQ(failedTasks, 4);
    const auto imported = RunTournamentTool(import);
    ASSERT_EQ(imported.exitStatus, 0) << imported.err;
    EXPECT_TRUE(Contains(imported.err, "8 matches imported")) << imported.err;
    const auto report = RunTournamentTool({"report", "--db", folder / "plan.sqlite"});
    ASSERT_EQ(report.exitStatus, 0) << report.err;
    EXPECT_FALSE(StandingsAndCounts(run.out).empty());
    EXPECT_EQ(StandingsAndCounts(report.out), StandingsAndCounts(run.out));
}

} // namespace

} // namespace formicor::test
