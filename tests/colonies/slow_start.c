/* A healthy colony whose start-up code takes 3 seconds. */
#include <formicor/plugin_api.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#endif

/* The constructor attribute runs this as the library loads, before any plug-in call. */
__attribute__((constructor)) static void StartUp(void) {
#ifdef _WIN32
    Sleep(3000);
#else
    struct timespec left = {3, 0};
    /* An interrupted nanosleep stores the time still left in left, so the loop completes the full
       3 seconds. */
    while (nanosleep(&left, &left) != 0) {
    }
#endif
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    (void)api;
    (void)memory;
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "Slow Start");
}
