/* Never returns from AIInfo. */
#include <formicor/plugin_api.h>

/* Volatile and never cleared, so the loop in AIInfo runs for ever and cannot be optimised away. */
static volatile int spinning = 1;

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    (void)api;
    (void)memory;
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "Spinner");
    while (spinning) {
    }
}
