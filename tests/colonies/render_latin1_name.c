/* Idle, under a name that is not valid UTF-8: "Fourmi" and the Latin-1 byte
   of e acute. */
#include <formicor/plugin_api.h>

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    (void)api;
    (void)memory;
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "Fourmi\xE9");
}
