/* Blocks every signal of its thread and loops forever in its ant's third step
 * (counted in its memory block). */
#include <formicor/plugin_api.h>

#include <pthread.h>
#include <signal.h>

static volatile int looping = 1;

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    sigset_t all;
    (void)api;
    if (++memory->Bytes[0] != 3) {
        return;
    }
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, 0);
    while (looping) {
    }
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "SignalBlocker");
}
