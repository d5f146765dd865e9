/* Ends the process with _exit(0), running no exit handlers, in its ant's third
 * step (counted in its memory block). */
#include <formicor/plugin_api.h>

#ifdef _WIN32
#include <stdlib.h>
#else
#include <unistd.h>
#endif

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    (void)api;
    if (++memory->Bytes[0] == 3) {
        _exit(0);
    }
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "QuickExit");
}
