/* Ends the process with exit(0) in its ant's third step (counted in its memory block). */
#include <formicor/plugin_api.h>

#include <stdlib.h>

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    (void)api;
    if (++memory->Bytes[0] == 3) {
        exit(0);
    }
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "ExitInStep");
}
