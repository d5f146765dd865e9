#pragma once

#include "core/host/call_site.h"

#include <atomic>
#include <cstdint>

namespace formicor::match {

// Why the match process ended itself, when it knows.
enum class MatchEnding : int32_t {
    Unknown = 0,
    // An allocation of the program failed.
    OutOfMemory,
    // Its messages could no longer be written: a plug-in closed the pipe.
    PipeLost,
};

// The memory the match process shares with its supervisor: where it stands
// among the plug-ins' calls, and why it ended itself. The supervisor reads it
// while the match runs and after it has died.
struct MatchPage {
    CallSite Site;
    std::atomic<int32_t> Ending{0};
};

// The descriptors a match process finds open when it starts: the commands
// it reads, the messages it writes and its shared page.
constexpr int kCommandDescriptor = 3;
constexpr int kMessageDescriptor = 4;
constexpr int kPageDescriptor = 5;

} // namespace formicor::match
