/* Its start-up code never finishes. */
#include <formicor/plugin_api.h>

/* Volatile and never cleared: the constructor's loop keeps the library load from ever finishing. */
static volatile int spinning = 1;

__attribute__((constructor)) static void StartUp(void) {
    while (spinning) {
    }
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    (void)api;
    (void)memory;
}
