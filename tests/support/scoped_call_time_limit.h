#pragma once

// The time limit of the guarded plug-in calls, changed for one scope only.
#include "core/host/fault_guard.h"

#include <cstdint>

namespace formicor::test {

// A time limit short enough that a hanging plug-in costs the suite little.
inline constexpr int32_t kShortCallTimeLimitMs = 300;

// Sets the time limit of every guarded call while it lives and puts back the
// one it found when it goes, also when a failed assertion leaves the test
// early.
class ScopedCallTimeLimit {
  public:
    explicit ScopedCallTimeLimit(int32_t milliseconds) : previous(CallTimeLimit()) {
        SetCallTimeLimit(milliseconds);
    }
    ~ScopedCallTimeLimit() { SetCallTimeLimit(previous); }
    ScopedCallTimeLimit(const ScopedCallTimeLimit &) = delete;
    ScopedCallTimeLimit &operator=(const ScopedCallTimeLimit &) = delete;

  private:
    int32_t previous;
};

} // namespace formicor::test
