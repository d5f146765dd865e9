/*
 * Calls the operations the way a plug-in of any language may: through
 * hand-written assembly that puts the context in EAX and the arguments in EDX
 * and ECX, with marker values in EBX, ESI, EDI and EBP that every operation
 * must hand back, as it must hand back ESP. The outcome goes into the ant's
 * memory block (register_probe_report.h); it does so only in its first call.
 */
#include "register_probe_report.h"

#include <string.h>

/* The thunk reaches these fields by fixed offsets (Code 0, Context 4, Edx 8, Ecx 12, Eax 16,
   Preserved 20), so their order and 32-bit width must not change; inserting a field breaks every
   call. */
typedef struct RegisterCall {
    uint32_t Code;
    uint32_t Context;
    uint32_t Edx;
    uint32_t Ecx;
    uint32_t Eax;       /* out: EAX after the call */
    uint32_t Preserved; /* out: 1 when EBX, ESI, EDI, EBP and ESP came back */
} RegisterCall;

/* Defined in the assembly below: it takes its pointer from 20(%esp), past the return address and
   four pushes (4 + 4*4 = 20). It resets ESP from the saved copy before writing results, so a
   callee that leaves ESP moved is reported, not followed. */
void RegisterCallThunk(RegisterCall *call);

/* Saved across the call in memory: every register is taken. */
__asm__(".bss\n"
        ".align 4\n"
        "_probe_call: .space 4\n"
        "_probe_code: .space 4\n"
        "_probe_esp: .space 4\n"
        ".text\n"
        ".globl _RegisterCallThunk\n"
        "_RegisterCallThunk:\n"
        "    pushl %ebp\n"
        "    pushl %ebx\n"
        "    pushl %esi\n"
        "    pushl %edi\n"
        "    movl 20(%esp), %eax\n"
        "    movl %eax, _probe_call\n"
        "    movl (%eax), %ecx\n"
        "    movl %ecx, _probe_code\n"
        "    movl 8(%eax), %edx\n"
        "    movl 12(%eax), %ecx\n"
        "    movl 4(%eax), %eax\n"
        "    movl $0x8BADF00D, %ebx\n"
        "    movl $0x5151E5E5, %esi\n"
        "    movl $0xD1D1D1D1, %edi\n"
        "    movl $0xEBEB0BB0, %ebp\n"
        "    movl %esp, _probe_esp\n"
        "    call *_probe_code\n"
        "    movl $0, %ecx\n"
        "    cmpl $0x8BADF00D, %ebx\n"
        "    jne 1f\n"
        "    cmpl $0x5151E5E5, %esi\n"
        "    jne 1f\n"
        "    cmpl $0xD1D1D1D1, %edi\n"
        "    jne 1f\n"
        "    cmpl $0xEBEB0BB0, %ebp\n"
        "    jne 1f\n"
        "    cmpl _probe_esp, %esp\n"
        "    jne 1f\n"
        "    movl $1, %ecx\n"
        "1:  movl _probe_esp, %esp\n"
        "    movl _probe_call, %edx\n"
        "    movl %eax, 16(%edx)\n"
        "    movl %ecx, 20(%edx)\n"
        "    popl %edi\n"
        "    popl %esi\n"
        "    popl %ebx\n"
        "    popl %ebp\n"
        "    ret\n");

/* Upper bits that an 8-bit argument in DL must not depend on. */
enum { NOISE = 0xA5A5A500 };

/* Runs one table entry through the thunk. It counts every call, and counts it again in Broken when
   the marker registers or ESP did not come back. It returns the whole of EAX; callers cut it to
   the width the operation yields. */
static uint32_t Call(RegisterProbeReport *report, const TAntApi *api, int slot, uint32_t edx,
                     uint32_t ecx) {
    RegisterCall call;
    call.Code = (uint32_t)api->Entries[slot].Code;
    call.Context = (uint32_t)api->Entries[slot].Context;
    call.Edx = edx;
    call.Ecx = ecx;
    call.Eax = 0;
    call.Preserved = 0;
    RegisterCallThunk(&call);
    ++report->Calls;
    if (!call.Preserved) {
        ++report->Broken;
    }
    return call.Eax;
}

/* The thunk is 32-bit x86, so a pointer fits in one register argument. */
static uint32_t Address(const void *pointer) {
    return (uint32_t)pointer;
}

static void CheckTable(RegisterProbeReport *report, const TAntApi *api) {
    int k;
    /* SameContext starts true only for a non-null context in entry 0; the &= below drops it for
       good once any slot differs. */
    report->SameContext = api->Entries[0].Context != 0;
    for (k = 1; k < FORMICOR_API_SLOTS; ++k) {
        report->SameContext &= api->Entries[k].Context == api->Entries[0].Context;
    }
    /* Three pairs of slots must share one code address. */
    report->TwinsAgree = api->Entries[7].Code == api->Entries[9].Code &&
                         api->Entries[20].Code == api->Entries[23].Code &&
                         api->Entries[21].Code == api->Entries[24].Code;
}

static void ProbeFacing(RegisterProbeReport *report, const TAntApi *api) {
    report->FaceHome = (uint8_t)Call(report, api, FORMICOR_SLOT_FACE_HOME, 0, 0);
    report->DirectionAfterFaceHome = (uint8_t)Call(report, api, FORMICOR_SLOT_GET_DIRECTION, 0, 0);
    /* Only DL should carry the direction; the 0xA5A5A5 upper bytes show up in the read-back if an
       operation uses all of EDX. */
    Call(report, api, FORMICOR_SLOT_SET_DIRECTION, NOISE | PROBE_DIRECTION, 0);
    report->DirectionAfterSet = (uint8_t)Call(report, api, FORMICOR_SLOT_GET_DIRECTION, 0, 0);
    /* The scent goes in the same way, with noise above the letter in DL, and SCENT_AT reads it
       back. */
    Call(report, api, FORMICOR_SLOT_DROP_SCENT, NOISE | 'A', 0);
    report->Scent = (uint8_t)Call(report, api, FORMICOR_SLOT_SCENT_AT, 0, 0);
}

static void ProbeSensing(RegisterProbeReport *report, const TAntApi *api) {
    report->FoodAt = (int32_t)Call(report, api, FORMICOR_SLOT_FOOD_AT, PROBE_SIDE, PROBE_AHEAD);
    /* Unless PROBE_SIDE equals PROBE_AHEAD, the swapped call looks at another cell, so a match
       with FoodAt shows the arguments were mixed up. */
    report->FoodAtSwapped =
        (int32_t)Call(report, api, FORMICOR_SLOT_FOOD_AT, PROBE_AHEAD, PROBE_SIDE);
    report->WeedAt = (int32_t)Call(report, api, FORMICOR_SLOT_WEED_AT, PROBE_SIDE, PROBE_AHEAD);
    /* The reversed slots get the coordinates in swapped registers, so equal results show they take
       them in opposite order. */
    report->WeedAtReversed =
        (int32_t)Call(report, api, FORMICOR_SLOT_WEED_AT_REVERSED, PROBE_AHEAD, PROBE_SIDE);
    report->AntAt = (int32_t)Call(report, api, FORMICOR_SLOT_ANT_AT, PROBE_SIDE, PROBE_AHEAD);
    report->AntAtReversed =
        (int32_t)Call(report, api, FORMICOR_SLOT_ANT_AT_REVERSED_2, PROBE_AHEAD, PROBE_SIDE);
}

static void ProbeSelf(RegisterProbeReport *report, const TAntApi *api) {
    /* A short string: first the length, the text's size minus its terminating zero, then the
       characters. */
    static const uint8_t text[] = {sizeof PROBE_LOG_TEXT - 1, 'p', 'r', 'o', 'b', 'e'};
    /* Static, so the egg's bytes outlive this call. */
    static TAntMemory egg;
    report->AggressionBefore = (int32_t)Call(report, api, FORMICOR_SLOT_GET_AGGRESSION, 0, 0);
    Call(report, api, FORMICOR_SLOT_INCREASE_AGGRESSION, 0, 0);
    report->AggressionAfter = (int32_t)Call(report, api, FORMICOR_SLOT_GET_AGGRESSION, 0, 0);
    /* GET_HOME writes the home through the pointer in EDX. The same address is then handed to
       DISTANCE_TO and DIRECTION_OF. */
    Call(report, api, FORMICOR_SLOT_GET_HOME, Address(&report->Home), 0);
    report->HomeDistance =
        (int32_t)Call(report, api, FORMICOR_SLOT_DISTANCE_TO, Address(&report->Home), 0);
    report->DirectionOfHome =
        (uint8_t)Call(report, api, FORMICOR_SLOT_DIRECTION_OF, Address(&report->Home), 0);
    Call(report, api, FORMICOR_SLOT_LOG_MESSAGE, Address(text), 0);
    memset(egg.Bytes, PROBE_EGG_PATTERN, sizeof egg.Bytes);
    /* The amount goes in EDX and the egg's memory pointer in ECX. */
    Call(report, api, FORMICOR_SLOT_LAY_EGG, PROBE_EGG_AMOUNT, Address(&egg));
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    RegisterProbeReport report;
    /* Any nonzero first byte returns before any operation runs, leaving an earlier report
       untouched. */
    if (memory->Bytes[0] != 0) {
        return;
    }
    /* Zeroing first leaves every field the probes skip, and any padding, as zero in the copy. */
    memset(&report, 0, sizeof report);
    report.MemoryAddress = Address(memory);
    CheckTable(&report, &api);
    ProbeFacing(&report, &api);
    ProbeSensing(&report, &api);
    ProbeSelf(&report, &api);
    /* The copy runs only after every probe returns, so a call that faults leaves the block
       unchanged. */
    memcpy(memory->Bytes, &report, sizeof report);
}
