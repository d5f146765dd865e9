#pragma once

#include <string>
#include <vector>

namespace formicor::test {

struct RunnerResult {
    int exitStatus = -1; // -1: did not exit normally
    int signal = 0;      // the signal that ended it, if one did
    std::string out;
    std::string err;
};

constexpr unsigned kRunnerSeconds = 60;

// Runs formicor-run with these arguments in the test colonies' folder, so
// that bare file names name test colonies, and collects what it printed.
// With a temporary folder, the runner takes it for the system's. A runner
// still running after a minute is ended (SIGALRM).
RunnerResult RunRunner(const std::vector<std::string> &arguments,
                       const std::string &temporaryFolder = {});

// The same for any program (words[0], a path) with its arguments, ended
// after the given seconds.
RunnerResult RunProgram(std::vector<std::string> words, unsigned seconds,
                        const std::string &temporaryFolder = {});

// The lines of a text, without their line breaks.
std::vector<std::string> Lines(const std::string &text);

// The statistics fields that end a colony's JSON standings record when
// nothing has happened to it yet.
inline const std::string kNothingCounted = R"(, "born": 0, "eggs_lost": 0, "starved": 0, )"
                                           R"("killed": 0, "fights_won": 0, "fights_lost": 0)";

inline bool Contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

} // namespace formicor::test
