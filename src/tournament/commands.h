#pragma once

#include "sprt.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace formicor::tournament {

// The options that describe matches, shared by run, ab and plan.
struct MatchOptions {
    int32_t frames = 3000;
    int seeds = 0;                  // 0: the command's default
    std::vector<uint64_t> seedList; // used instead of 1..seeds when given
    int jobs = 1;
    std::string db = "formicor-results.sqlite";
    double matchTimeoutSeconds = 600;
    std::optional<int32_t> callTimeoutMs;
    bool noSandbox = false;
    // Matches are played without --disqualify-on-fault.
    bool noDisqualify = false;
    // Matches stored as failed are played again.
    bool retryFailed = false;
    // Matches end once their places can no longer change.
    bool stopWhenDecided = false;
    // A folder that every match records its replay into; empty: none.
    std::string recordDir;
    std::string report; // HTML file; empty: none
    std::string runner; // formicor-run
};

struct RunCommandOptions {
    MatchOptions match;
    std::vector<std::string> colonies;
    int groupSize = 12;
};

struct AbCommandOptions {
    MatchOptions match;
    std::string base;
    std::string candidate;
    std::vector<std::string> opponents;
    SprtSettings sprt;
    int maxPairs = 1000;
};

// Where a command writes: results on out, messages and progress on err.
struct CommandStreams {
    std::FILE *out = stdout;
    std::FILE *err = stderr;
    bool errIsTerminal = false;
};

// Each returns the process's exit status: 0 done, 1 the work failed (for
// example a results file that cannot be opened), 2 a bad command line.
int RunTournament(const RunCommandOptions &options, const CommandStreams &streams);
int RunAbTest(const AbCommandOptions &options, const CommandStreams &streams);
int PlanTournament(const RunCommandOptions &options, const CommandStreams &streams);
// The matches of an A/B test over all its seeds, for import to decide.
int PlanAbTest(const AbCommandOptions &options, const CommandStreams &streams);
// Import and report print every A/B test of the results file, decided over
// the pairs it holds.
int ImportResults(const std::string &db, const std::vector<std::string> &files,
                  const CommandStreams &streams);
int ReportResults(const std::string &db, const std::string &report, const CommandStreams &streams);

} // namespace formicor::tournament
