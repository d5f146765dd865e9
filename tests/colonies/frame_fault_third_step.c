/* Does nothing, except in each ant's third step, where it writes to an
 * address no program may touch. The address comes from a volatile variable so
 * that the compiler keeps the write as it is. */
#include <formicor/plugin_api.h>

static volatile uintptr_t forbiddenAddress = 16;

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    (void)api;
    memory->Bytes[0] = (uint8_t)(memory->Bytes[0] + 1);
    if (memory->Bytes[0] == 3) {
        *(volatile char *)forbiddenAddress = 1;
    }
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "FaultsThirdStep");
}
