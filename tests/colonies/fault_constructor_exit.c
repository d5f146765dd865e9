/* Its start-up code ends the process with _exit(0) as the library loads. */
#include <formicor/plugin_api.h>

#ifdef _WIN32
#include <stdlib.h>
#else
#include <unistd.h>
#endif

__attribute__((constructor)) static void StartUp(void) {
    _exit(0);
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    (void)api;
    (void)memory;
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "ConstructorExit");
}
