#include "fault_guard.h"

#include <dlfcn.h>
#include <pthread.h>
#include <ucontext.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace formicor {

namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kAltStackSize = 64 * 1024;

// What ended a guarded call by a jump.
enum JumpReason : int { kNoJump = 0, kFaultSignal, kTimeLimit, kFailedByHost };

struct CaughtFault {
    int signal = 0;
    bool sent = false; // raised by a process (kill, raise, abort), not by an instruction
    void *address = nullptr;
    void *code = nullptr;
};

thread_local sigjmp_buf *activeJump = nullptr;
thread_local CaughtFault caught;
thread_local const char *hostFailure = nullptr;
thread_local int32_t expiredLimit = 0;
struct sigaction previousActions[NSIG];

// The watched call: the outermost guarded call of one thread at a time. The
// serial is odd while it runs; the watchdog ends it when the serial has not
// moved for the time limit.
std::atomic<uint64_t> callSerial{0};
std::atomic<uint64_t> expiredSerial{0};
std::atomic<int32_t> expiredAfter{0};
std::atomic<pthread_t> watchedThread;
std::atomic<bool> watchdogStarted{false};

int TimeLimitSignal() {
    return SIGRTMIN;
}

void *CodeAddress(void *context) {
    auto *machine = static_cast<ucontext_t *>(context);
#if defined(__x86_64__)
    return reinterpret_cast<void *>(machine->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
    return reinterpret_cast<void *>(machine->uc_mcontext.gregs[REG_EIP]);
#elif defined(__aarch64__)
    return reinterpret_cast<void *>(machine->uc_mcontext.pc);
#else
    (void)machine;
    return nullptr;
#endif
}

// Set while a sanitizer ends the process after its report: the abort that
// follows is the sanitizer's own, not a plug-in fault.
volatile sig_atomic_t sanitizerDying = 0;

void OnFaultSignal(int signal, siginfo_t *info, void *context) {
    if (activeJump != nullptr && sanitizerDying == 0) {
        caught.signal = signal;
        caught.sent = info->si_code <= 0;
        caught.address = info->si_addr;
        caught.code = CodeAddress(context);
        siglongjmp(*activeJump, kFaultSignal);
    }
    // Not inside a plug-in call: hand the fault to whoever handled it before
    // (the default action ends the process). A synchronous fault recurs when
    // the instruction runs again; a sent signal is raised once more.
    sigaction(signal, &previousActions[signal], nullptr);
    if (info->si_code <= 0) {
        raise(signal);
    }
}

// Sent by the watchdog; a call that ended meanwhile ignores it.
void OnTimeLimitSignal(int) {
    const uint64_t serial = callSerial.load(std::memory_order_acquire);
    if (activeJump != nullptr && (serial & 1U) != 0 &&
        serial == expiredSerial.load(std::memory_order_acquire) &&
        pthread_equal(pthread_self(), watchedThread.load(std::memory_order_relaxed)) != 0) {
        expiredLimit = expiredAfter.load(std::memory_order_relaxed);
        siglongjmp(*activeJump, kTimeLimit);
    }
}

// Wakes a few times per time limit and ends the watched call once it has
// run for the limit. It only reads the serial: the calls pay nothing for it.
[[noreturn]] void WatchCalls() {
    using Clock = std::chrono::steady_clock;
    uint64_t seen = 0;
    Clock::time_point seenSince = Clock::now();
    for (;;) {
        const int32_t limit = CallTimeLimit();
        const auto period = std::chrono::milliseconds(limit > 0 ? std::max(limit / 8, 1) : 100);
        std::this_thread::sleep_for(period);
        const uint64_t serial = callSerial.load(std::memory_order_acquire);
        const Clock::time_point now = Clock::now();
        if ((serial & 1U) == 0 || serial != seen) {
            seen = serial;
            seenSince = now;
            continue;
        }
        if (limit > 0 && now - seenSince >= std::chrono::milliseconds(limit)) {
            expiredAfter.store(limit, std::memory_order_relaxed);
            expiredSerial.store(serial, std::memory_order_release);
            pthread_kill(watchedThread.load(std::memory_order_acquire), TimeLimitSignal());
            seenSince = now;
        }
    }
}

void StartWatchdog() {
    static std::once_flag once;
    std::call_once(once, [] {
        std::thread(WatchCalls).detach();
        watchdogStarted.store(true, std::memory_order_release);
    });
}

// Faults from a stack overflow need a stack of their own to be handled on.
void EnsureAltStack() {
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
        struct sigaction timeLimit {};
        timeLimit.sa_handler = OnTimeLimitSignal;
        sigemptyset(&timeLimit.sa_mask);
        timeLimit.sa_flags = SA_ONSTACK | SA_NODEFER;
        sigaction(TimeLimitSignal(), &timeLimit, nullptr);
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_set_death_callback([] { sanitizerDying = 1; });
#endif
    });
}

// Once per thread: the handlers and the thread's signal stack.
void PrepareThread() {
    thread_local bool prepared = false;
    if (!prepared) {
        prepared = true;
        InstallHandlers();
        EnsureAltStack();
    }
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
    case SIGABRT:
        return "SIGABRT (abort, such as a failed assert or an unhandled C++ exception)";
    default:
        return "an unknown signal";
    }
}

std::string Hex(const void *address) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(address)));
    return text;
}

// "gatherer.so+0x1139 (ExecAI+0x19)": the library, the offset in it and the
// exported symbol around the address, as far as the loader can tell.
std::string CodeLocation(void *code) {
    Dl_info info{};
    if (code == nullptr || dladdr(code, &info) == 0 || info.dli_fname == nullptr) {
        return Hex(code);
    }
    std::string file = info.dli_fname;
    file = file.substr(file.find_last_of('/') + 1);
    const auto at = reinterpret_cast<uintptr_t>(code);
    std::string text =
        file + "+" +
        Hex(reinterpret_cast<void *>(at - reinterpret_cast<uintptr_t>(info.dli_fbase)));
    if (info.dli_sname != nullptr && info.dli_saddr != nullptr) {
        text += std::string(" (") + info.dli_sname + "+" +
                Hex(reinterpret_cast<void *>(at - reinterpret_cast<uintptr_t>(info.dli_saddr))) +
                ")";
    }
    return text;
}

std::string FaultDescription(const CaughtFault &fault) {
    std::string text = std::string("signal ") + SignalName(fault.signal);
    if (fault.sent) {
        return text;
    }
    if (fault.signal == SIGSEGV || fault.signal == SIGBUS) {
        text += " at address " + Hex(fault.address);
    }
    return text + ", code at " + CodeLocation(fault.code);
}

std::string TimeLimitDescription(int32_t limit) {
    return "no return within the time limit of " + std::to_string(limit) + " ms";
}

// Marks the outermost guarded call of a thread as the watched call, when no
// other thread's call is watched.
bool BeginWatchedCall(uint64_t &serial) {
    serial = callSerial.load(std::memory_order_relaxed);
    if ((serial & 1U) != 0) {
        return false;
    }
    if (!callSerial.compare_exchange_strong(serial, serial + 1, std::memory_order_acq_rel)) {
        return false;
    }
    watchedThread.store(pthread_self(), std::memory_order_release);
    return true;
}

void EndWatchedCall(uint64_t serial) {
    callSerial.store(serial + 2, std::memory_order_release);
}

} // namespace

std::string RunGuarded(void (*call)(void *), void *data) {
    if (!FaultGuardEnabled()) {
        call(data);
        return {};
    }
    PrepareThread();
    if (CallTimeLimit() > 0 && !watchdogStarted.load(std::memory_order_relaxed)) {
        StartWatchdog();
    }
    sigjmp_buf jump;
    sigjmp_buf *const outer = activeJump;
    uint64_t serial = 0;
    const bool watched = outer == nullptr && BeginWatchedCall(serial);
    const int reason = sigsetjmp(jump, 0);
    if (reason == kNoJump) {
        activeJump = &jump;
        std::string failure;
        try {
            call(data);
        } catch (const std::exception &error) {
            failure = std::string("a C++ exception: ") + error.what();
        } catch (...) {
            failure = "a C++ exception of unknown type";
        }
        activeJump = outer;
        if (watched) {
            EndWatchedCall(serial);
        }
        return failure;
    }
    activeJump = outer;
    if (watched) {
        EndWatchedCall(serial);
    }
    switch (reason) {
    case kTimeLimit:
        return TimeLimitDescription(expiredLimit);
    case kFailedByHost:
        return hostFailure;
    default:
        return FaultDescription(caught);
    }
}

void FailGuardedCall(const char *description) {
    if (activeJump != nullptr) {
        hostFailure = description;
        siglongjmp(*activeJump, kFailedByHost);
    }
    std::fprintf(stderr, "formicor: %s, outside any plug-in call\n", description);
    std::abort();
}

} // namespace formicor
