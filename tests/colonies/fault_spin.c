/* Never returns from any step. */
#include <formicor/plugin_api.h>

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    /* Volatile, so the compiler must keep the loop; since nothing clears it, every step spins for
       ever. */
    volatile int forever = 1;
    (void)api;
    (void)memory;
    while (forever) {
    }
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "Spin");
}
