#pragma once

// The time limits of the guarded plug-in calls and of library trials,
// changed for one scope only.
#include "core/host/fault_guard.h"

#include <cstdint>

namespace formicor::test {

// Limits short enough that a hanging plug-in call, or start-up code that
// never finishes, costs the suite little.
inline constexpr int32_t kShortCallTimeLimitMs = 300;
inline constexpr int32_t kShortLoadTimeLimitMs = 300;

// Sets a limit while it lives and puts back the one it found when it goes,
// also when a failed assertion leaves the test early.
template <int32_t (*Get)(), void (*Set)(int32_t)> class ScopedTimeLimit {
  public:
    explicit ScopedTimeLimit(int32_t milliseconds) : previous(Get()) { Set(milliseconds); }
    ~ScopedTimeLimit() { Set(previous); }
    ScopedTimeLimit(const ScopedTimeLimit &) = delete;
    ScopedTimeLimit &operator=(const ScopedTimeLimit &) = delete;

  private:
    int32_t previous;
};

using ScopedCallTimeLimit = ScopedTimeLimit<&CallTimeLimit, &SetCallTimeLimit>;
using ScopedLoadTimeLimit = ScopedTimeLimit<&LoadTimeLimit, &SetLoadTimeLimit>;

} // namespace formicor::test
