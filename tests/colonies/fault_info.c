/* Faults inside AIInfo, after writing part of its record. */
#include <formicor/plugin_api.h>

static int *volatile nowhere = 0;

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    (void)api;
    (void)memory;
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "Half Written");
    *nowhere = 1;
}
