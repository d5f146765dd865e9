#pragma once

#include "child_processes.h"
#include "match_outcome.h"
#include "match_spec.h"

#include <optional>
#include <string>
#include <vector>

namespace formicor::tournament {

// Standings every this many frames, for the population chart and the time of
// an extinction: about a hundred samples in a match.
int32_t SampleInterval(int32_t frames);

// The runner's command line for one match: JSON output, standings sampled
// through the match, the replay and its page when a folder is named for them, the SHA-256 each
// colony's file must have (where known), so that the runner refuses a file changed since, and the
// colonies' files in slot order.
std::vector<std::string> RunnerArguments(const std::string &runner, const MatchSettings &settings,
                                         uint64_t seed, const std::vector<Colony> &lineup);

// The replay file of a match when its settings name a folder for them: the
// seed and a digest of the line-up and settings, so that no two matches share
// one; empty without a folder.
std::string ReplayFile(const MatchSettings &settings, uint64_t seed,
                       const std::vector<Colony> &lineup);

// The page that plays a match's replay, beside it: the replay's name with
// ".html" for ".replay".
std::string ReplayPage(const std::string &replay);

// The arguments as one line for a POSIX shell, each quoted where needed.
std::string ShellLine(const std::vector<std::string> &arguments);

// The closing line the Slurm script adds to a task's output: how the runner
// ended (a shell's exit status: above 128 for a signal) and the plan line it
// ran.
struct ScriptEnding {
    int status = 0;
    std::string command;
};
std::optional<ScriptEnding> ScriptEndingIn(const std::string &jsonLines);

// The runner's process as a shell's exit status describes it, with the
// output it left.
ProcessResult ProcessOfExitStatus(int status, const std::string &output);

// The match as the runner's process ended it: its output read, or the
// reason it failed (a crash, an exit status, the time limit).
MatchOutcome OutcomeOfProcess(const ProcessResult &process, int32_t frames,
                              double timeLimitSeconds);

} // namespace formicor::tournament
