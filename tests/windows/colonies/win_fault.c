/*
 * Faults on purpose in the way its ant's memory block asks for
 * (win_fault_modes.h), so that every kind of fault the guard must stop, and
 * the exception handlers a plug-in may register itself, can be watched.
 */
#include "win_fault_modes.h"

#include <formicor/plugin_api.h>
#include <windows.h>

/* volatile: the compiler must not see the null pointer or the zero. */
static int *volatile nowhere = 0;
static volatile int zero = 0;

/* A record of the thread's exception handler chain, as a plug-in built with
   a compiler that has __try registers it. */
typedef struct OwnHandler {
    struct OwnHandler *previous;
    void *handler;
    TAntMemory *memory;
} OwnHandler;

static void Register(OwnHandler *record, void *handler, TAntMemory *memory) {
    __asm__ volatile("movl %%fs:0, %0" : "=r"(record->previous));
    record->handler = handler;
    record->memory = memory;
    __asm__ volatile("movl %0, %%fs:0" : : "r"(record) : "memory");
}

static void Unregister(const OwnHandler *record) {
    __asm__ volatile("movl %0, %%fs:0" : : "r"(record->previous) : "memory");
}

static int Unwinding(const EXCEPTION_RECORD *exception) {
    return (exception->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) != 0;
}

/* Takes the colony's own exception and lets the code go on after it. */
static EXCEPTION_DISPOSITION __cdecl ResumeOwnException(EXCEPTION_RECORD *exception, void *record,
                                                        CONTEXT *context, void *dispatcher) {
    (void)context;
    (void)dispatcher;
    if (Unwinding(exception) || exception->ExceptionCode != WIN_FAULT_OWN_EXCEPTION) {
        return ExceptionContinueSearch;
    }
    ((OwnHandler *)record)->memory->Bytes[WIN_FAULT_MARK] = WIN_FAULT_MARK_HANDLED;
    return ExceptionContinueExecution;
}

/* Takes no exception, but marks that it was unwound. */
static EXCEPTION_DISPOSITION __cdecl MarkUnwinding(EXCEPTION_RECORD *exception, void *record,
                                                   CONTEXT *context, void *dispatcher) {
    (void)context;
    (void)dispatcher;
    if (Unwinding(exception)) {
        ((OwnHandler *)record)->memory->Bytes[WIN_FAULT_MARK] = WIN_FAULT_MARK_UNWOUND;
    }
    return ExceptionContinueSearch;
}

static void HandleOwnException(TAntMemory *memory) {
    OwnHandler record;
    Register(&record, (void *)ResumeOwnException, memory);
    RaiseException(WIN_FAULT_OWN_EXCEPTION, 0, 0, NULL);
    Unregister(&record);
}

static void FaultUnderOwnHandler(TAntMemory *memory) {
    OwnHandler record;
    Register(&record, (void *)MarkUnwinding, memory);
    *nowhere = 1;
    Unregister(&record);
}

/* A function of the colony's own, not exported and kept apart from its
   caller: a fault in it is named after it from the library's symbols. */
__attribute__((noinline, noclone)) static void WriteNowhere(void) {
    *nowhere = 1;
}

static void Fault(const TAntApi *api, TAntMemory *memory, uint8_t mode) {
    static const TCell *const noCell = (const TCell *)16;
    switch (mode) {
    case WIN_FAULT_NULL_WRITE:
        *nowhere = 1;
        break;
    case WIN_FAULT_DIVIDE_BY_ZERO:
        memory->Bytes[WIN_FAULT_MARK] = (uint8_t)(100 / zero);
        break;
    case WIN_FAULT_ILLEGAL:
        __asm__ volatile("ud2");
        break;
    case WIN_FAULT_IN_OPERATION:
        DistanceTo(api, noCell);
        break;
    case WIN_FAULT_RAISE:
        RaiseException(WIN_FAULT_OWN_EXCEPTION, 0, 0, NULL);
        break;
    case WIN_FAULT_HANDLED_INSIDE:
        HandleOwnException(memory);
        break;
    case WIN_FAULT_AFTER_OWN_HANDLER:
        FaultUnderOwnHandler(memory);
        break;
    case WIN_FAULT_IN_OWN_FUNCTION:
        WriteNowhere();
        break;
    default:
        break;
    }
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    Fault(&api, memory, memory->Bytes[WIN_FAULT_MODE]);
    /* The count must not be written before a fault could strike: a division
       by zero is undefined, so the compiler may move stores above it. */
    __asm__ volatile("" : : : "memory");
    ++memory->Bytes[WIN_FAULT_CALLS];
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "Windows faults");
}
