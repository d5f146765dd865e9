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

} // namespace formicor
