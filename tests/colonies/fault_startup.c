/* Its start-up code writes through a null pointer as the library loads. */
#include <formicor/plugin_api.h>

static int *volatile nowhere = 0;

__attribute__((constructor)) static void StartUp(void) {
    *nowhere = 1;
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    (void)api;
    (void)memory;
}
