/* Overwrites the start of the object behind its operations' context with a bad
 * pointer pattern in its ant's third step (counted in its memory block), and
 * returns normally. */
#include <formicor/plugin_api.h>

#include <string.h>

/* The context is the program's ant. Its first four pointer-sized words hold
 * its type's dispatch table, its value and flag and the reference to its arena
 * (and, on 64-bit systems, its team and energy), so the program follows a
 * pointer of this pattern once it handles the ant after the call. On x86-64
 * the pattern is not a canonical address; on 32-bit systems it lies in the
 * kernel's half. */
enum { SCRIBBLED_BYTES = 4 * sizeof(void *), BAD_POINTER_BYTE = 0xA5 };

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    if (++memory->Bytes[0] == 3) {
        memset(api.Entries[FORMICOR_SLOT_GET_ENERGY].Context, BAD_POINTER_BYTE, SCRIBBLED_BYTES);
    }
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "ContextScribbler");
}
