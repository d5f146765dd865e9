#include "core/host/ant_api_table.h"
#include "core/host/fault_guard.h"

#include "core/host/colony_code.h"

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
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace formicor {

namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kAltStackSize = 64 * 1024;
// How often the watchdog signals a call again while it stays over its limit:
// a signal that finds the thread outside the plug-in's own code cannot end it.
constexpr auto kSignalAgainAfter = std::chrono::milliseconds(2);

// What ended a guarded call by a jump.
enum JumpReason : int { kNoJump = 0, kFaultSignal, kTimeLimit, kFailedByHost };

struct CaughtFault {
    int signal = 0;
    bool sent = false; // raised by a process (kill, raise, abort), not by an instruction
    void *address = nullptr;
    void *code = nullptr;
};

// One for every thread that has made a guarded call. The serial is odd
// while the thread's outermost guarded call runs. Only the thread itself
// writes it, so a call costs two plain stores; the watchdog only reads it.
struct CallWatch {
    std::atomic<uint64_t> serial{0};
    std::atomic<uint64_t> expiredSerial{0};
    std::atomic<int32_t> expiredAfter{0};
    // Time-limit signals the thread has taken: the watchdog sends the next
    // one only when the last has arrived, so none pile up in a thread that
    // blocks them.
    std::atomic<uint64_t> signalsTaken{0};
    pthread_t thread{};
    // The watchdog's own bookkeeping.
    uint64_t seen = 0;
    bool overdue = false;
    uint64_t signalsSent = 0;
    std::chrono::steady_clock::time_point seenSince;
};

// The guard's state of one thread. Plain data, so that reaching it is a
// single thread-local access, also from the signal handlers.
struct ThreadGuard {
    sigjmp_buf *activeJump = nullptr;
    CaughtFault caught;
    const char *hostFailure = nullptr;
    int32_t expiredLimit = 0;
    CallWatch *watch = nullptr;
    // The thread's signal mask before any call: put back after a jump out
    // of one, whatever the plug-in blocked.
    sigset_t mask{};
};
thread_local ThreadGuard current;
struct sigaction previousActions[NSIG];

// The watches of the living threads. Made once and never destroyed: the
// watchdog reads it for as long as the process runs, its exit included.
struct WatchList {
    std::mutex mutex;
    std::vector<CallWatch *> watches;
};

WatchList &Watches() {
    static WatchList *const list = new WatchList;
    return *list;
}

// Puts the thread's watch on the watchdog's list for as long as the thread
// lives.
class WatchRegistration {
  public:
    WatchRegistration() {
        watch_.thread = pthread_self();
        WatchList &list = Watches();
        const std::lock_guard lock(list.mutex);
        list.watches.push_back(&watch_);
    }
    ~WatchRegistration() {
        WatchList &list = Watches();
        const std::lock_guard lock(list.mutex);
        list.watches.erase(std::find(list.watches.begin(), list.watches.end(), &watch_));
        current.watch = nullptr;
    }
    WatchRegistration(const WatchRegistration &) = delete;
    WatchRegistration &operator=(const WatchRegistration &) = delete;
    CallWatch &Watch() { return watch_; }

  private:
    CallWatch watch_;
};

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
    if (current.activeJump != nullptr && sanitizerDying == 0) {
        current.caught.signal = signal;
        current.caught.sent = info->si_code <= 0;
        current.caught.address = info->si_addr;
        current.caught.code = CodeAddress(context);
        siglongjmp(*current.activeJump, kFaultSignal);
    }
    // Not inside a plug-in call: hand the fault to whoever handled it before
    // (the default action ends the process). A synchronous fault recurs when
    // the instruction runs again; a sent signal is raised once more.
    sigaction(signal, &previousActions[signal], nullptr);
    if (info->si_code <= 0) {
        raise(signal);
    }
}

// Sent by the watchdog; a call that ended meanwhile ignores it. Only code of
// the plug-in's own library is left by a jump: code of this program or of
// the C library may hold a lock or be halfway through a change, so there
// the call is only marked, to end as the plug-in enters its next operation
// or returns.
void OnTimeLimitSignal(int, siginfo_t *, void *context) {
    CallWatch *watch = current.watch;
    if (watch == nullptr) {
        return;
    }
    watch->signalsTaken.fetch_add(1, std::memory_order_release);
    if (current.activeJump == nullptr) {
        return;
    }
    const uint64_t serial = watch->serial.load(std::memory_order_acquire);
    if ((serial & 1U) == 0 || serial != watch->expiredSerial.load(std::memory_order_acquire)) {
        return;
    }
    current.expiredLimit = watch->expiredAfter.load(std::memory_order_relaxed);
    if (IsColonyCode(CodeAddress(context))) {
        siglongjmp(*current.activeJump, kTimeLimit);
    }
    callOverTime = 1;
    RevokeSteppedAnt();
}

// Wakes a few times per time limit and signals every watched call that has
// run for the limit, again every few milliseconds until it ends. It only
// reads the serials: the calls pay nothing for it.
[[noreturn]] void WatchCalls() {
    using Clock = std::chrono::steady_clock;
    bool anyOverdue = false;
    for (;;) {
        const int32_t limit = CallTimeLimit();
        auto period = std::chrono::milliseconds(limit > 0 ? std::max(limit / 8, 1) : 100);
        if (anyOverdue) {
            period = std::min<std::chrono::milliseconds>(period, kSignalAgainAfter);
        }
        std::this_thread::sleep_for(period);
        anyOverdue = false;
        const Clock::time_point now = Clock::now();
        WatchList &list = Watches();
        const std::lock_guard lock(list.mutex);
        for (CallWatch *watch : list.watches) {
            const uint64_t serial = watch->serial.load(std::memory_order_acquire);
            if ((serial & 1U) == 0 || serial != watch->seen) {
                watch->seen = serial;
                watch->seenSince = now;
                watch->overdue = false;
                continue;
            }
            if (limit > 0 && now - watch->seenSince >= std::chrono::milliseconds(limit)) {
                if (!watch->overdue) {
                    watch->overdue = true;
                    watch->expiredAfter.store(limit, std::memory_order_relaxed);
                    watch->expiredSerial.store(serial, std::memory_order_release);
                }
                const uint64_t taken = watch->signalsTaken.load(std::memory_order_acquire);
                if (taken >= watch->signalsSent &&
                    pthread_kill(watch->thread, TimeLimitSignal()) == 0) {
                    watch->signalsSent = taken + 1;
                }
                anyOverdue = true;
            }
        }
    }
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
        std::thread(WatchCalls).detach();
        struct sigaction action {};
        action.sa_sigaction = OnFaultSignal;
        sigemptyset(&action.sa_mask);
        // SA_NODEFER: the jump out of the handler leaves no signal blocked.
        action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
        for (int signal : kFaultSignals) {
            sigaction(signal, &action, &previousActions[signal]);
        }
        struct sigaction timeLimit {};
        timeLimit.sa_sigaction = OnTimeLimitSignal;
        sigemptyset(&timeLimit.sa_mask);
        timeLimit.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
        sigaction(TimeLimitSignal(), &timeLimit, nullptr);
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_set_death_callback([] { sanitizerDying = 1; });
#endif
    });
}

// Once per thread: the handlers, the watchdog, the thread's signal stack, its
// signal mask and its watch.
void PrepareThread() {
    InstallHandlers();
    EnsureAltStack();
    pthread_sigmask(SIG_SETMASK, nullptr, &current.mask);
    thread_local WatchRegistration registration;
    current.watch = &registration.Watch();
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

} // namespace

bool RunGuarded(void (*call)(void *), void *data, std::string &failure) {
    if (!FaultGuardEnabled()) {
        call(data);
        return true;
    }
    if (current.watch == nullptr) {
        PrepareThread();
    }
    CallWatch &watch = *current.watch;
    sigjmp_buf jump;
    sigjmp_buf *const outer = current.activeJump;
    // Only the outermost call counts for the time limit.
    const uint64_t serial = watch.serial.load(std::memory_order_relaxed);
    const bool outermost = outer == nullptr;
    if (outermost) {
        watch.serial.store(serial + 1, std::memory_order_release);
    }
    bool returned = true;
    const int reason = sigsetjmp(jump, 0);
    if (reason == kNoJump) {
        current.activeJump = &jump;
        try {
            call(data);
        } catch (const std::exception &error) {
            failure = std::string("a C++ exception: ") + error.what();
            returned = false;
        } catch (...) {
            failure = "a C++ exception of unknown type";
            returned = false;
        }
    }
    current.activeJump = outer;
    bool overTime = false;
    if (outermost) {
        // No signal marks the thread any more: the mark is taken and cleared,
        // so that outside a guarded call it is never set.
        std::atomic_signal_fence(std::memory_order_seq_cst);
        overTime = callOverTime != 0;
        callOverTime = 0;
        watch.serial.store(serial + 2, std::memory_order_release);
    }
    if (reason != kNoJump) {
        // The jump left whatever the plug-in had blocked in place.
        pthread_sigmask(SIG_SETMASK, &current.mask, nullptr);
    }
    switch (reason) {
    case kNoJump:
        // Marked overlong while outside its own code, the plug-in got back
        // without calling an operation (a long wait, cut short by the
        // watchdog's signal): the call ran past its limit all the same.
        if (returned && overTime) {
            failure = TimeLimitDescription(current.expiredLimit);
            return false;
        }
        return returned;
    case kTimeLimit:
        failure = TimeLimitDescription(current.expiredLimit);
        break;
    case kFailedByHost:
        failure = current.hostFailure;
        break;
    default:
        failure = FaultDescription(current.caught);
        break;
    }
    return false;
}

thread_local constinit volatile std::sig_atomic_t callOverTime = 0;

void EndOverlongCall() {
    if (current.activeJump != nullptr) {
        siglongjmp(*current.activeJump, kTimeLimit);
    }
    FailGuardedCall("a call marked past its time limit");
}

void FailGuardedCall(const char *description) {
    if (current.activeJump != nullptr) {
        current.hostFailure = description;
        siglongjmp(*current.activeJump, kFailedByHost);
    }
    std::fprintf(stderr, "formicor: %s, outside any plug-in call\n", description);
    std::abort();
}

} // namespace formicor
