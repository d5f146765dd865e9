/* Sleeps a quarter of a second in every call, so that a run of a few dozen
 * frames lasts seconds on any machine. */
#define _POSIX_C_SOURCE 199309L
#include <formicor/plugin_api.h>

#include <time.h>

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    struct timespec left = {0, 250000000L};
    (void)api;
    (void)memory;
    while (nanosleep(&left, &left) != 0) {
    }
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "Sleeper");
}
