#pragma once

#include <string>

namespace formicor {

// Runs call(data) so that a fault signal raised inside it (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL; on Windows the matching exceptions) or a C++ exception
// escaping it comes back as a description instead of ending the process.
// Returns an empty string when the call finished normally. Outside guarded
// calls the signals keep their default action.
//
// The rule for everything a guarded call can reach: on Linux a fault
// long-jumps straight back here, skipping the destructors of every frame in
// between, the program's own operations included (a plug-in that hands an
// operation a bad pointer faults inside that operation). So an operation
// reads and copies whatever the plug-in hands it before it allocates
// anything or changes any state; a fault while copying then leaves nothing
// half-done and nothing leaked behind.
std::string RunGuarded(void (*call)(void *), void *data);

// Runs call(data) and describes a C++ exception escaping it; empty when none
// did. The platforms' RunGuarded build on it.
std::string CallCatchingExceptions(void (*call)(void *), void *data);

// RunGuarded for any callable.
template <typename Callable> std::string RunGuardedCall(Callable &callable) {
    return RunGuarded([](void *data) { (*static_cast<Callable *>(data))(); }, &callable);
}

} // namespace formicor
