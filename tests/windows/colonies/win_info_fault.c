/* Writes through a null pointer in AIInfo, after it has written its name. */
#include <formicor/plugin_api.h>

static int *volatile nowhere = 0;

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    (void)api;
    (void)memory;
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "Info fault");
    *nowhere = 1;
}
