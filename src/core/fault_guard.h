#pragma once

#include <string>

namespace formicor {

// Runs call(data) so that a fault signal raised inside it (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL; on Windows the matching exceptions) or a C++ exception
// escaping it comes back as a description instead of ending the process.
// Returns an empty string when the call finished normally. Outside guarded
// calls the signals keep their default action.
std::string RunGuarded(void (*call)(void *), void *data);

// Runs call(data) and describes a C++ exception escaping it; empty when none
// did. The platforms' RunGuarded build on it.
std::string CallCatchingExceptions(void (*call)(void *), void *data);

// RunGuarded for any callable.
template <typename Callable> std::string RunGuardedCall(Callable &callable) {
    return RunGuarded([](void *data) { (*static_cast<Callable *>(data))(); }, &callable);
}

} // namespace formicor
