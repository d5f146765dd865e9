/*
 * Holds the guard's two time limits and its on/off switch as process-wide atomics; each is a lone
 * value, so relaxed order is enough.
 */
#include "fault_guard.h"

#include <atomic>

namespace formicor {

namespace {
std::atomic<int32_t> callTimeLimit{kDefaultCallTimeLimitMs};
std::atomic<int32_t> loadTimeLimit{kDefaultLoadTimeLimitMs};
std::atomic<bool> guardEnabled{true};
} // namespace

void SetCallTimeLimit(int32_t milliseconds) {
    // Zero or any negative value stores 0, meaning no limit; for example, -5 becomes 0.
    callTimeLimit.store(milliseconds > 0 ? milliseconds : 0, std::memory_order_relaxed);
}

int32_t CallTimeLimit() {
    return callTimeLimit.load(std::memory_order_relaxed);
}

void SetLoadTimeLimit(int32_t milliseconds) {
    // Clamped the same way as the call limit.
    loadTimeLimit.store(milliseconds > 0 ? milliseconds : 0, std::memory_order_relaxed);
}

int32_t LoadTimeLimit() {
    return loadTimeLimit.load(std::memory_order_relaxed);
}

void SetFaultGuardEnabled(bool enabled) {
    guardEnabled.store(enabled, std::memory_order_relaxed);
}

bool FaultGuardEnabled() {
    return guardEnabled.load(std::memory_order_relaxed);
}

} // namespace formicor
