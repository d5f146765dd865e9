#pragma once

#include "core/host/call_site.h"
#include "shared_ring.h"

#include <atomic>
#include <cstdint>

namespace formicor::match {

// Why the match process ended itself, when it knows.
enum class MatchEnding : int32_t {
    Unknown = 0,
    // An allocation of the program failed.
    OutOfMemory,
    // abort() was called (Windows, where the C runtime's abort ends the
    // process with exit status 3, as exit(3) would: on POSIX the signal
    // tells).
    Aborted,
    // --require-sandbox: a layer of the sandbox could not be set up, so no
    // colony was loaded.
    SandboxRefused,
};

// The memory the match process shares with its supervisor: where it stands
// among the plug-ins' calls, why it ended itself, and the messages it tells.
// The supervisor reads it while the match runs and after it has died.
struct MatchPage {
    CallSite Site;
    std::atomic<int32_t> Ending{0};
    SharedRing Messages;
};

// The descriptors a POSIX match process finds open when it starts: the socket
// it reads its commands from and its shared page. (A Windows match process is
// told its handles on its command line.)
constexpr int kCommandDescriptor = 3;
constexpr int kPageDescriptor = 4;

} // namespace formicor::match
