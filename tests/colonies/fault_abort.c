/* Aborts the whole process in its first step: no fault guard can keep the
 * runner alive through this. */
#include <formicor/plugin_api.h>

#include <stdlib.h>

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    (void)api;
    (void)memory;
    abort();
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "Abort");
}
