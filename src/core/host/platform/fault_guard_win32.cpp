#include "core/host/fault_guard.h"
#include "core/host/windows_code_location.h"
#include "core/host/windows_exception.h"

#include <windows.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>

#if !defined(__i386__)
#error "This guard registers in the exception chain of 32-bit x86 Windows (fs:[0])"
#endif

namespace formicor {

namespace {

// A record of the thread's structured exception chain (the list at fs:[0]),
// followed by what its handler needs to end the guarded call. The chain's
// link and handler must come first, in this order.
struct GuardFrame {
    GuardFrame *previous;
    void *handler;
    void *resume[5]; // __builtin_setjmp buffer
    DWORD code;
    const void *codeAddress; // the instruction that raised the exception
    const void *dataAddress; // the memory an access violation touched
    bool touchedMemory;      // whether dataAddress tells it
};

GuardFrame *ChainHead() {
    GuardFrame *head = nullptr;
    __asm__ volatile("movl %%fs:0, %0" : "=r"(head));
    return head;
}

void SetChainHead(GuardFrame *head) {
    __asm__ volatile("movl %0, %%fs:0" : : "r"(head) : "memory");
}

// Reached for an exception that no handler inside the call took. Unwinding
// the records registered since the guard (the plug-in's own unwind handlers
// run) leaves the guard's record at the head of the chain; then execution
// resumes at the guard.
EXCEPTION_DISPOSITION __cdecl OnUnhandledException(EXCEPTION_RECORD *record, void *establisher,
                                                   CONTEXT *, void *) {
    if ((record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) != 0) {
        return ExceptionContinueSearch;
    }
    auto *frame = static_cast<GuardFrame *>(establisher);
    frame->code = record->ExceptionCode;
    frame->codeAddress = record->ExceptionAddress;
    frame->touchedMemory = (record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION ||
                            record->ExceptionCode == EXCEPTION_IN_PAGE_ERROR) &&
                           record->NumberParameters >= 2;
    if (frame->touchedMemory) {
        frame->dataAddress = reinterpret_cast<const void *>(record->ExceptionInformation[1]);
    }
    RtlUnwind(establisher, nullptr, record, nullptr);
    __builtin_longjmp(frame->resume, 1);
}

// Raised by FailGuardedCall; hostFailure holds its description.
constexpr DWORD kFailedByHost = 0xE0464D31;
thread_local const char *hostFailure = nullptr;
thread_local int guardDepth = 0;

std::string Hex(const void *address) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(address)));
    return text;
}

// "exception EXCEPTION_ACCESS_VIOLATION (invalid memory access) at address
// 0x0, code at win_fault.dll+0x1234 (ExecAI+0x37)". An exception raised by
// software (the host's own, or the plug-in runtime's through RaiseException)
// gets no place: it is raised inside the system's RaiseException.
std::string ExceptionDescription(const GuardFrame &frame) {
    if (frame.code == kFailedByHost && hostFailure != nullptr) {
        return hostFailure;
    }
    const char *name = WindowsExceptionName(frame.code);
    if (name == nullptr) {
        char text[64];
        std::snprintf(text, sizeof text, "exception 0x%08lX (raised by the plug-in's runtime)",
                      static_cast<unsigned long>(frame.code));
        return text;
    }
    std::string text = std::string("exception ") + name;
    if (frame.touchedMemory) {
        text += " at address " + Hex(frame.dataAddress);
    }
    return text + ", code at " + WindowsCodeLocation(frame.codeAddress);
}

} // namespace

// The C++ exceptions of this program unwind by tables, not through the
// structured exception chain, so the guard's record does not disturb them.
// The time limit is not enforced here: a call runs until it returns.
bool RunGuarded(void (*call)(void *), void *data, std::string &failure) {
    if (!FaultGuardEnabled()) {
        call(data);
        return true;
    }
    GuardFrame frame{};
    frame.previous = ChainHead();
    frame.handler = reinterpret_cast<void *>(&OnUnhandledException);
    if (__builtin_setjmp(frame.resume) == 0) {
        SetChainHead(&frame);
        ++guardDepth;
        std::string thrown = CallCatchingExceptions(call, data);
        --guardDepth;
        SetChainHead(frame.previous);
        if (thrown.empty()) {
            return true;
        }
        failure = std::move(thrown);
        return false;
    }
    --guardDepth;
    SetChainHead(frame.previous);
    if (frame.code == EXCEPTION_STACK_OVERFLOW) {
        _resetstkoflw(); // puts back the guard page the overflow used up
    }
    failure = ExceptionDescription(frame);
    return false;
}

// No time limit here, so no call is ever marked overlong.
thread_local constinit volatile std::sig_atomic_t callOverTime = 0;

void EndOverlongCall() {
    FailGuardedCall("a call marked past its time limit");
}

void FailGuardedCall(const char *description) {
    if (guardDepth > 0) {
        hostFailure = description;
        RaiseException(kFailedByHost, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    }
    std::fprintf(stderr, "formicor: %s, outside any plug-in call\n", description);
    std::abort();
}

} // namespace formicor
