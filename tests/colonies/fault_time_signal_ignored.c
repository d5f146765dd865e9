/* Ignores SIGALRM and every real-time signal, then loops forever, in its ant's
 * third step (counted in its memory block). */
#include <formicor/plugin_api.h>

#include <signal.h>

static volatile int looping = 1;

static void Ignore(int number) {
    struct sigaction ignore;
    ignore.sa_handler = SIG_IGN;
    ignore.sa_flags = 0;
    sigemptyset(&ignore.sa_mask);
    sigaction(number, &ignore, 0);
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    int number;
    (void)api;
    if (++memory->Bytes[0] != 3) {
        return;
    }
    Ignore(SIGALRM);
    for (number = SIGRTMIN; number <= SIGRTMAX; ++number) {
        Ignore(number);
    }
    while (looping) {
    }
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "DeafLooper");
}
