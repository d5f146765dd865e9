#pragma once

#include <string>
#include <vector>

namespace formicor::test {

struct RunnerResult {
    int exitStatus = -1; // -1: did not exit normally
    std::string out;
    std::string err;
};

// Runs formicor-run with these arguments in the test colonies' folder, so
// that bare file names name test colonies, and collects what it printed.
RunnerResult RunRunner(const std::vector<std::string> &arguments);

// The lines of a text, without their line breaks.
std::vector<std::string> Lines(const std::string &text);

inline bool Contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

} // namespace formicor::test
