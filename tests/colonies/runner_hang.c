/* Loops forever in its ant's second step (counted in its memory block). */
#include <formicor/plugin_api.h>

static volatile int spinning = 1;

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    (void)api;
    ++memory->Bytes[0];
    while (memory->Bytes[0] == 2 && spinning) {
    }
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "Spinner");
}
