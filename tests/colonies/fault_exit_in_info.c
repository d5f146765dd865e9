/* Ends the process with exit(0) inside AIInfo, before giving any name. */
#include <formicor/plugin_api.h>

#include <stdlib.h>

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    (void)api;
    (void)memory;
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    (void)info;
    exit(0);
}
