/* Kills the whole process, which no guard can stop, in its ant's fifth
 * step: what was printed before must not be lost. */
#include <formicor/plugin_api.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    (void)api;
    if (++memory->Bytes[0] == 5) {
#ifdef _WIN32
        TerminateProcess(GetCurrentProcess(), 9);
#else
        kill(getpid(), SIGKILL);
#endif
    }
}
