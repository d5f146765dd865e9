#pragma once

#include "match_page.h"
#include "match_process.h"

#include <cstdint>
#include <functional>
#include <string>

namespace formicor::match {

// How a team is named in a report: by its colony's name once it is known,
// by its file while it loads.
using TeamLabel = std::function<std::string(int32_t team)>;

// What the supervisor saw of a match that ended before it was told to.
struct MatchEndSeen {
    ProcessEnd process;
    // The supervisor killed it: no progress for noAnswerMs.
    bool noAnswer = false;
    int32_t noAnswerMs = 0;
    // The supervisor stopped it for a message that made no sense: what was
    // wrong with it.
    std::string damaged;
};

// One line that names where the match was (the call, the colony, the frame)
// and why it ended, e.g. "The match process ended in ExecAI of Gatherer
// (team 1) at frame 3: signal SIGSEGV (Segmentation fault)."
std::string DescribeMatchEnd(const MatchEndSeen &seen, const MatchPage &page,
                             const TeamLabel &label);

} // namespace formicor::match
