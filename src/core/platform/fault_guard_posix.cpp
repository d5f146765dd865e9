#include "fault_guard.h"

#include <csetjmp>
#include <csignal>
#include <cstdlib>
#include <mutex>

namespace formicor {

namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr size_t kAltStackSize = 64 * 1024;

thread_local sigjmp_buf *activeJump = nullptr;
thread_local volatile sig_atomic_t caughtSignal = 0;
struct sigaction previousActions[NSIG];

void OnFaultSignal(int signal, siginfo_t *info, void *) {
    if (activeJump != nullptr) {
        caughtSignal = signal;
        siglongjmp(*activeJump, 1);
    }
    // Not inside a plug-in call: hand the fault to whoever handled it before
    // (the default action ends the process). A synchronous fault recurs when
    // the instruction runs again; a sent signal is raised once more.
    sigaction(signal, &previousActions[signal], nullptr);
    if (info->si_code <= 0) {
        raise(signal);
    }
}

// Faults from a stack overflow need a stack of their own to be handled on.
void EnsureAltStack() {
    thread_local bool done = false;
    if (done) {
        return;
    }
    done = true;
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0) {
        return;
    }
    stack_t stack{};
    stack.ss_sp = std::malloc(kAltStackSize); // lives as long as the thread
    stack.ss_size = kAltStackSize;
    if (stack.ss_sp != nullptr) {
        sigaltstack(&stack, nullptr);
    }
}

void InstallHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_sigaction = OnFaultSignal;
        sigemptyset(&action.sa_mask);
        // SA_NODEFER: the jump out of the handler leaves no signal blocked.
        action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
        for (int signal : kFaultSignals) {
            sigaction(signal, &action, &previousActions[signal]);
        }
    });
    EnsureAltStack();
}

const char *SignalName(int signal) {
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV (invalid memory access)";
    case SIGBUS:
        return "SIGBUS (bus error)";
    case SIGFPE:
        return "SIGFPE (arithmetic fault, such as a division by zero)";
    case SIGILL:
        return "SIGILL (illegal instruction)";
    default:
        return "an unknown signal";
    }
}

} // namespace

std::string RunGuarded(void (*call)(void *), void *data) {
    InstallHandlers();
    sigjmp_buf jump;
    sigjmp_buf *const outer = activeJump;
    if (sigsetjmp(jump, 0) == 0) {
        activeJump = &jump;
        std::string failure = CallCatchingExceptions(call, data);
        activeJump = outer;
        return failure;
    }
    activeJump = outer;
    return std::string("signal ") + SignalName(caughtSignal);
}

} // namespace formicor
