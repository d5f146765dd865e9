// formicor-tournament: tournaments and A/B tests of colonies, played by
// formicor-run processes, with the results kept in an SQLite file.
#include "commands.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

using namespace formicor::tournament;

// Exit status for a bad command line: parse errors and plan --ab without exactly two colonies.
constexpr int kUsageError = 2;

// Reads /proc/self/exe to find this program's own path and names the formicor-run in the same
// directory, without checking that it exists; if the link cannot be read, the bare name is used.
std::string RunnerBesideThisProgram() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? "formicor-run" : (self.parent_path() / "formicor-run").string();
}

// playing is false for plan, which only prints command lines, so jobs, match timeout, report,
// record folder and retrying failed matches are not offered there.
void AddMatchOptions(CLI::App &command, MatchOptions &options, bool playing) {
    // The upper limit is the largest 32-bit signed integer.
    command.add_option("--frames", options.frames, "frames a match runs")
        ->check(CLI::Range(1, 2147483647))
        ->capture_default_str();
    command.add_option("--seeds", options.seeds, "play seeds 1..N")->check(CLI::PositiveNumber);
    // Splits "3,7,9" into three seeds; giving --seeds as well is a parse error, ending with status
    // 2.
    command.add_option("--seed-list", options.seedList, "play these seeds instead (A,B,...)")
        ->delimiter(',')
        ->excludes("--seeds");
    command.add_option("--db", options.db, "the SQLite results file")->capture_default_str();
    command
        .add_option("--call-timeout", options.callTimeoutMs,
                    "the runner's time limit in ms for one plug-in call, passed on when the "
                    "runner supports it")
        ->check(CLI::Range(1, 2147483647));
    command.add_flag("--no-sandbox", options.noSandbox,
                     "run the colonies without the match process's sandbox (passed on to the "
                     "runner), for debugging");
    command.add_flag("--no-disqualify", options.noDisqualify,
                     "play without the runner's --disqualify-on-fault: a fault then only ends "
                     "its frame, as in the window, instead of putting the colony out of the "
                     "match, ranked last");
    command.add_flag("--stop-when-decided", options.stopWhenDecided,
                     "end each match once its places can no longer change (the runner's "
                     "--stop-when-decided): the same places, sooner; the population chart "
                     "ends there");
    command.add_option("--runner", options.runner, "the formicor-run to use")
        ->capture_default_str();
    if (playing) {
        command.add_option("--jobs,-j", options.jobs, "matches at once")
            ->check(CLI::Range(1, 1024))
            ->capture_default_str();
        command
            .add_option("--match-timeout", options.matchTimeoutSeconds,
                        "seconds after which a match is stopped and recorded as failed")
            ->check(CLI::PositiveNumber)
            ->capture_default_str();
        command.add_option("--report", options.report, "write an HTML report to this file");
        command.add_option("--record-dir", options.recordDir,
                           "record every match played into a replay file in this folder (the "
                           "runner's --record); the HTML report links each match's replay");
        command.add_flag("--retry-failed", options.retryFailed,
                         "play the matches stored as failed again (a refusal under load may "
                         "succeed now; a colony's real fault fails again)");
    }
}

// The options of an A/B test beyond its two colonies; with a flag, each
// needs it.
void AddAbTestOptions(CLI::App &command, AbCommandOptions &ab, CLI::Option *flag) {
    // With a flag, each option gets needs(flag), so e.g. plan --elo0 without --ab is rejected at
    // parse time; without one, the option is returned unchanged. Returning the option lets the
    // caller keep chaining checks on it.
    const auto needing = [flag](CLI::Option *option) {
        return flag != nullptr ? option->needs(flag) : option;
    };
    needing(command.add_option("--opponents", ab.opponents, "play in a field of these colonies"));
    needing(command.add_option("--elo0", ab.sprt.elo0, "H0: NEW is this much stronger (Elo)"))
        ->capture_default_str();
    needing(command.add_option("--elo1", ab.sprt.elo1,
                               "H1: NEW is this much stronger (Elo), above --elo0"))
        ->capture_default_str();
    needing(command.add_option("--alpha", ab.sprt.alpha,
                               "chance of accepting H1 when H0 holds, above 0 and below 0.5"))
        ->capture_default_str();
    needing(command.add_option("--beta", ab.sprt.beta,
                               "chance of accepting H0 when H1 holds, above 0 and below 0.5"))
        ->capture_default_str();
    needing(command.add_option("--max-pairs", ab.maxPairs, "stop after this many seeds"))
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
}

} // namespace

int main(int argc, char **argv) {
    CLI::App app{"Tournaments and A/B tests of Formicor colonies. Every match is one "
                 "formicor-run process; every finished match is stored at once in an SQLite "
                 "file, and the same command again resumes where it stopped.",
                 "formicor-tournament"};
    // Exactly one subcommand must be given; none or two is a parse error.
    app.require_subcommand(1);
    // An option a subcommand does not know is not handed up to the main parser.
    app.fallthrough(false);

    // Every subcommand's option struct starts as a copy of these defaults, so they must be set
    // before the structs below are built.
    MatchOptions defaults;
    // hardware_concurrency may return 0, so at least one job is used.
    defaults.jobs = std::max(1u, std::thread::hardware_concurrency());
    defaults.runner = RunnerBesideThisProgram();

    RunCommandOptions run{defaults, {}, 12};
    CLI::App *runCommand = app.add_subcommand(
        "run", "A tournament of 2 or more colonies over many seeds. The slot order changes "
               "from seed to seed so that every colony holds every slot equally often and, for "
               "2, 3, 4, 5, 7, 8, 9 or 11 colonies, every pair of colonies meets in every pair "
               "of slots equally often over a block of n(n-1) seeds (a warning says when the "
               "seeds leave the slots unbalanced); more colonies than the group size play in "
               "balanced groups. A match ranks the "
               "colonies by ants and eggs at the last frame, then energy; a colony that died "
               "out ranks below the living, a later extinction above an earlier. Ratings: "
               "Bradley-Terry on the Elo scale with 95% intervals. Seeds default to 1..100, "
               "rounded up to whole balanced blocks. "
               "A colony's first fault disqualifies it (the runner's --disqualify-on-fault): it "
               "ranks below every colony that was not, a later disqualification above an "
               "earlier.");
    AddMatchOptions(*runCommand, run.match, true);
    runCommand->add_option("--group-size", run.groupSize, "most colonies in one match")
        ->check(CLI::Range(2, 12))
        ->capture_default_str();
    runCommand->add_option("colonies", run.colonies, "colony library files")->required();

    AbCommandOptions ab{defaults, {}, {}, {}, {}, 1000};
    CLI::App *abCommand = app.add_subcommand(
        "ab", "Is NEW stronger than BASE? Head to head, each seed is played twice with the "
              "slots swapped, and the pair's score (0, 0.5, 1, 1.5 or 2) feeds a pentanomial "
              "sequential probability ratio test. With --opponents, each seed is played once "
              "with BASE and once with NEW in the same slot against the same opponents, and "
              "NEW's result (count, energy, extinction) is compared with BASE's. A match that "
              "failed or in which a colony was disqualified is a loss for the side whose colony "
              "it names. The test stops when the log-likelihood "
              "ratio crosses a bound or after --max-pairs seeds.");
    AddMatchOptions(*abCommand, ab.match, true);
    abCommand->add_option("BASE", ab.base, "the colony as it was")->required();
    abCommand->add_option("NEW", ab.candidate, "the colony as it is now")->required();
    AddAbTestOptions(*abCommand, ab, nullptr);

    // plan parses into its own structs, so its options never write into run's or ab's.
    RunCommandOptions plan{defaults, {}, 12};
    AbCommandOptions planAb{defaults, {}, {}, {}, {}, 1000};
    bool planAbTest = false;
    // The A/B options under plan only fill planAb's test settings; its match options and colonies
    // go into plan and are copied over after parsing.
    CLI::App *planCommand = app.add_subcommand(
        "plan", "Print one self-contained formicor-run command line per match of the "
                "tournament that run would play (absolute paths), and note the matches in "
                "the results file. Run the lines anywhere (GNU parallel, parallel "
                "--sshlogin, a Slurm job array), keep each line's standard output, and read "
                "them back with import. With --ab, the lines are the matches of an A/B test "
                "of BASE and NEW over all its seeds, as ab would play them; import then "
                "decides the test over the pairs it has.");
    AddMatchOptions(*planCommand, plan.match, false);
    planCommand->add_option("--group-size", plan.groupSize, "most colonies in one match")
        ->check(CLI::Range(2, 12))
        ->capture_default_str();
    CLI::Option *planAbFlag = planCommand->add_flag(
        "--ab", planAbTest, "the two colonies are BASE and NEW of an A/B test");
    AddAbTestOptions(*planCommand, planAb, planAbFlag);
    planCommand->add_option("colonies", plan.colonies, "colony library files")->required();

    // import and report each keep their own --db, starting from the shared default.
    std::string importDb = defaults.db;
    std::vector<std::string> importFiles;
    CLI::App *importCommand = app.add_subcommand(
        "import", "Read the JSON output of planned runner command lines into the results file.");
    importCommand->add_option("--db", importDb, "the SQLite results file")->capture_default_str();
    // ExistingFile rejects a missing file at parse time, before any command runs.
    importCommand->add_option("results", importFiles, "files holding formicor-run --json output")
        ->required()
        ->check(CLI::ExistingFile);

    std::string reportDb = defaults.db;
    std::string reportFile;
    CLI::App *reportCommand = app.add_subcommand(
        "report", "Recompute the standings and A/B verdicts from the results file.");
    reportCommand->add_option("--db", reportDb, "the SQLite results file")->capture_default_str();
    reportCommand->add_option("--report", reportFile, "write an HTML report to this file");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &error) {
        // Help is not an error; every bad command line ends with status 2.
        return app.exit(error) == 0 ? 0 : kUsageError;
    }
    // The third field is true when standard error is a terminal.
    const CommandStreams streams{stdout, stderr, isatty(STDERR_FILENO) == 1};
    // A subcommand pointer tests true when that subcommand was given; the checks run in order.
    if (*runCommand) {
        return RunTournament(run, streams);
    }
    if (*abCommand) {
        return RunAbTest(ab, streams);
    }
    // plan --ab is tested before plain plan, because both have planCommand set.
    if (*planCommand && planAbTest) {
        // The two positional colonies become BASE and NEW, in that order.
        if (plan.colonies.size() != 2) {
            std::fprintf(stderr, "formicor-tournament: plan --ab takes two colonies, BASE and "
                                 "NEW (opponents with --opponents)\n");
            return kUsageError;
        }
        // Match settings and colonies come from plan, since AddAbTestOptions did not register them
        // for planAb.
        planAb.match = plan.match;
        planAb.base = plan.colonies[0];
        planAb.candidate = plan.colonies[1];
        return PlanAbTest(planAb, streams);
    }
    if (*planCommand) {
        return PlanTournament(plan, streams);
    }
    if (*importCommand) {
        return ImportResults(importDb, importFiles, streams);
    }
    // With exactly one subcommand required, report is the only one left here.
    return ReportResults(reportDb, reportFile, streams);
}
