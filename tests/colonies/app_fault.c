/* Raises a segmentation fault in every ExecAI call (a fault signal without
 * undefined behaviour, so that sanitized builds reach the program's guard). */
#include <formicor/plugin_api.h>

#include <signal.h>

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    (void)api;
    (void)memory;
    raise(SIGSEGV);
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "Crasher");
}
