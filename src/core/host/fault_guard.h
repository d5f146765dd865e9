#pragma once

#include <csignal>
#include <cstdint>
#include <string>

namespace formicor {

// Every call into a plug-in runs under this guard. It turns a fault signal
// raised inside the call (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT; on
// Windows the matching exceptions), a C++ exception escaping it, or a call
// that runs past the time limit into a description, instead of ending or
// freezing the process. Outside guarded calls the signals keep their default
// action.
//
// The rule for everything a guarded call can reach: on Linux a fault
// long-jumps straight back here, skipping the destructors of every frame in
// between, the program's own operations included (a plug-in that hands an
// operation a bad pointer faults inside that operation). So an operation
// reads and copies whatever the plug-in hands it before it allocates
// anything or changes any state; a fault while copying then leaves nothing
// half-done and nothing leaked behind.

// The time limit of one guarded call unless set otherwise.
constexpr int32_t kDefaultCallTimeLimitMs = 2000;

// The time limit of a library's start-up and shutdown code, tried when it is
// loaded, unless set otherwise.
constexpr int32_t kDefaultLoadTimeLimitMs = 10000;

// The time limit of every later guarded call, in milliseconds; 0 sets none.
// A watchdog beside the calling thread ends an overlong call; the call
// itself only counts (no system call per call). On Linux the call is ended
// by a jump only while the plug-in's own code runs; caught inside this
// program or the C library, it ends as the plug-in enters its next operation
// (see CallIsOverTime), as it returns, or at the watchdog's next signal, a
// few milliseconds on.
void SetCallTimeLimit(int32_t milliseconds);
int32_t CallTimeLimit();

// The time limit of every later library trial (start-up and shutdown code
// run once in a child process), in milliseconds; 0 sets none.
void SetLoadTimeLimit(int32_t milliseconds);
int32_t LoadTimeLimit();

// Off, guarded calls run plainly: a fault, an escaping exception or a hang
// reaches the process as it would without the guard (for a debugger or a
// core dump). On by default.
void SetFaultGuardEnabled(bool enabled);
bool FaultGuardEnabled();

// Runs call(data) under the guard. Returns true when the call finished
// normally; otherwise false, with what ended it in failure. A call that
// returns normally leaves failure alone and costs no text at all: this runs
// once for every ant in every frame.
bool RunGuarded(void (*call)(void *), void *data, std::string &failure);

// Ends the guarded call in progress as a fault described by description,
// skipping the frames in between. Outside a guarded call, reports the fault
// on standard error and aborts: there is no call to end.
[[noreturn]] void FailGuardedCall(const char *description);

// Set on a thread when the time limit of its guarded call ran out while the
// call was outside the plug-in's own code; cleared as the call ends, so never
// set outside a guarded call.
extern thread_local constinit volatile std::sig_atomic_t callOverTime;

// Ends the guarded call in progress as overlong. Outside one (where no call
// is ever marked), reports that on standard error and aborts.
[[noreturn]] void EndOverlongCall();

// Whether the time limit of the thread's guarded call ran out while the call
// was outside the plug-in's own code (in an operation, say, which was left to
// finish). Every operation of the table tests it as the plug-in enters it and
// then ends the call with EndOverlongCall. Tested on the way in rather than
// on the way back, it leaves the operation free to hand its result straight
// to the plug-in; inline, it is one thread-local read.
inline bool CallIsOverTime() {
    return callOverTime != 0;
}

// Runs call(data) and describes a C++ exception escaping it; empty when none
// did.
std::string CallCatchingExceptions(void (*call)(void *), void *data);

// RunGuarded for any callable.
template <typename Callable> bool RunGuardedCall(Callable &callable, std::string &failure) {
    return RunGuarded([](void *data) { (*static_cast<Callable *>(data))(); }, &callable, failure);
}

// What ended the guarded call of callable; empty when it finished normally.
template <typename Callable> std::string RunGuardedCall(Callable &callable) {
    std::string failure;
    RunGuardedCall(callable, failure);
    return failure;
}

} // namespace formicor
