#pragma once

// The time limit of library trials, changed for one scope only.
#include "core/host/fault_guard.h"

#include <cstdint>

namespace formicor::test {

// A time limit short enough that start-up code that never finishes costs the
// suite little.
inline constexpr int32_t kShortLoadTimeLimitMs = 300;

// Sets the time limit of every library trial while it lives and puts back
// the one it found when it goes, also when a failed assertion leaves the
// test early.
class ScopedLoadTimeLimit {
  public:
    explicit ScopedLoadTimeLimit(int32_t milliseconds) : previous(LoadTimeLimit()) {
        SetLoadTimeLimit(milliseconds);
    }
    ~ScopedLoadTimeLimit() { SetLoadTimeLimit(previous); }
    ScopedLoadTimeLimit(const ScopedLoadTimeLimit &) = delete;
    ScopedLoadTimeLimit &operator=(const ScopedLoadTimeLimit &) = delete;

  private:
    int32_t previous;
};

} // namespace formicor::test
