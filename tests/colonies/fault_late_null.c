/* Lives quietly, then writes through a null pointer in its ant's 40th step
 * (counted in the first two bytes of its memory block). */
#include <formicor/plugin_api.h>

/* volatile: the compiler must not see that the pointer is null. */
static int *volatile nowhere = 0;

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    const unsigned steps = (unsigned)memory->Bytes[0] + 256U * memory->Bytes[1] + 1U;
    (void)api;
    memory->Bytes[0] = (uint8_t)(steps & 0xFFU);
    memory->Bytes[1] = (uint8_t)(steps >> 8U);
    if (steps == 40) {
        *nowhere = 1;
    }
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "LateNull");
}
