/* Gives SIGSEGV back its default action and writes through a null pointer in
 * its ant's third step (counted in its memory block). */
#include <formicor/plugin_api.h>

#include <signal.h>

static int *volatile nowhere = 0;

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    struct sigaction fallback;
    (void)api;
    if (++memory->Bytes[0] != 3) {
        return;
    }
    fallback.sa_handler = SIG_DFL;
    fallback.sa_flags = 0;
    sigemptyset(&fallback.sa_mask);
    sigaction(SIGSEGV, &fallback, 0);
    *nowhere = 1;
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "DefaultSegv");
}
