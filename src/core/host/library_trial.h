#pragma once

#include <cstdint>
#include <string>

namespace formicor {

// Loads and unloads the library at path once in a short-lived child process,
// so that start-up or shutdown code that faults, aborts, exits or hangs, and
// a file the loader cannot map (a truncated library), cost the child and not
// this process. Returns an empty string when the child got through, else
// what stopped it, in the words of a loader error. timeLimitMs bounds the
// wait (0: no bound); a child over it is killed.
std::string TryLibraryInChild(const std::string &path, int32_t timeLimitMs);

// From now on the trials are made by a process started here, before this
// process gives up its own right to start processes (a sandbox's system-call
// filter): TryLibraryInChild asks it, and it starts the child of each trial,
// which calls enterChild before it loads anything (to take on the same
// filter) and gives up when that fails. The trial process ends with this
// one. False when it could not be started (Linux only).
bool TryLibrariesInTrialProcess(bool (*enterChild)());

} // namespace formicor
