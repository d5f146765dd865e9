/* Ends the whole process in its first step with a signal that nothing can
 * catch: no fault guard keeps the program alive through this. */
#include <formicor/plugin_api.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#endif

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    (void)api;
    (void)memory;
#ifdef _WIN32
    TerminateProcess(GetCurrentProcess(), 9);
#else
    raise(SIGKILL);
#endif
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "Kill");
}
