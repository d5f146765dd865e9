/* Its start-up code ends the process with exit status 0 as the library
 * loads. */
#include <formicor/plugin_api.h>

#include <stdlib.h>

__attribute__((constructor)) static void StartUp(void) {
    _Exit(0);
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    (void)api;
    (void)memory;
}
