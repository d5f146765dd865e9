/* The colony of the call-cost benchmarks: it does nothing, so that what is
   measured is the host's side of an ant step alone. */
#include <formicor/plugin_api.h>

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    (void)api;
    (void)memory;
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "Idle");
}
