/* Blocks SIGUSR1 and SIGUSR2, then writes through a null pointer. Windows
 * has no signal mask: there it only faults. */
#include <formicor/plugin_api.h>

#ifndef _WIN32
#include <signal.h>
#endif

static int *volatile nowhere = 0;

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    (void)api;
    (void)memory;
#ifndef _WIN32
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    sigaddset(&blocked, SIGUSR2);
    sigprocmask(SIG_BLOCK, &blocked, 0);
#endif
    *nowhere = 1;
}
