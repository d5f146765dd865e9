#pragma once

#include "core/host/fault_guard.h"
#include "match/sandbox.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace formicor::cli {

struct RunOptions {
    int32_t frames = 1000;
    std::optional<uint64_t> seed;
    bool log = false;
    // Standings also after every K-th frame; 0: only after the last.
    int32_t every = 0;
    bool json = false;
    bool help = false;
    // Milliseconds one plug-in call may take; 0: no limit.
    int32_t callTimeout = kDefaultCallTimeLimitMs;
    // Milliseconds a library's start-up and shutdown code may take when it
    // is tried before loading; 0: no limit.
    int32_t loadTimeout = kDefaultLoadTimeLimitMs;
    // End the run at the first plug-in fault (exit status 3).
    bool stopOnFault = false;
    // A colony's first fault disqualifies it; the match goes on without it.
    bool disqualifyOnFault = false;
    // End the run as soon as the colonies' places can no longer change.
    bool stopWhenDecided = false;
    // A file that fails to load ends the run before any frame (exit status 2).
    bool strict = false;
    // Plug-in calls run unguarded: faults reach the process (for debuggers).
    bool noGuard = false;
    // The match process's sandbox: left out (--no-sandbox), required whole
    // (--require-sandbox), and its address space limit in MiB (0: none).
    bool noSandbox = false;
    bool requireSandbox = false;
    int32_t memoryLimitMb = match::kDefaultMemoryLimitMb;
    bool memoryLimitGiven = false;
    std::vector<std::string> plugins;
    // --sha256: the k-th is the SHA-256 (lower-case hex) the k-th plug-in
    // file must have, or the run is refused.
    std::vector<std::string> sha256;
    // Whether --frames was given; a fork runs to the replay's end otherwise.
    bool framesGiven = false;
    // Whether --call-timeout or --load-timeout was given: a replay calls and
    // loads no plug-in.
    bool callTimeoutGiven = false;
    bool loadTimeoutGiven = false;
    // Replays: record to a file, print one back, or go on from a frame of one.
    std::optional<std::string> record;
    std::optional<std::string> replay;
    // The page that plays a recorded contest in a browser: with --replay
    // written instead of the printed output, with --record after the run.
    std::optional<std::string> html;
    std::optional<std::string> from;
    std::optional<int32_t> at;
};

struct ParsedOptions {
    RunOptions options;
    // Empty when the command line was good; otherwise what is wrong with it.
    std::string error;
};

// Reads the arguments after the program name. Options and plug-in files may
// come in any order; "--" ends the options.
ParsedOptions ParseRunOptions(const std::vector<std::string> &arguments);

} // namespace formicor::cli
