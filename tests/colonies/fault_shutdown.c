/* Its shutdown code writes through a null pointer as the library unloads. */
#include <formicor/plugin_api.h>

static int *volatile nowhere = 0;

__attribute__((destructor)) static void ShutDown(void) {
    *nowhere = 1;
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    (void)api;
    (void)memory;
}
