/* Starts a thread of its own in its first step; once the colony has made 30
 * steps in all, that thread writes through a null pointer, outside any call
 * into the colony. Frames run faster than the thread wakes, so from then on
 * each step waits for the thread (up to 5 s): the run cannot end first. */
#include <formicor/plugin_api.h>

#include <pthread.h>
#include <time.h>

static int *volatile nowhere = 0;
/* Every ExecAI call of the colony, counted by the calling thread and read by
 * the colony's own thread. */
static int steps = 0;
static int started = 0;

static void *FaultLater(void *unused) {
    const struct timespec millisecond = {0, 1000000};
    (void)unused;
    while (__atomic_load_n(&steps, __ATOMIC_ACQUIRE) < 30) {
        nanosleep(&millisecond, 0);
    }
    *nowhere = 1;
    return 0;
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    pthread_t thread;
    (void)api;
    (void)memory;
    const struct timespec millisecond = {0, 1000000};
    if (__atomic_add_fetch(&steps, 1, __ATOMIC_RELEASE) >= 30) {
        for (int waited = 0; waited < 5000; ++waited) {
            nanosleep(&millisecond, 0);
        }
    }
    if (!started) {
        started = 1;
        if (pthread_create(&thread, 0, FaultLater, 0) == 0) {
            pthread_detach(thread);
        }
    }
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "LateThread");
}
