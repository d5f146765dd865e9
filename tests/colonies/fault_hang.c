/* Never returns when its ant's memory block asks for it: an endless loop,
 * or, in the second mode, a sleep far beyond any time limit. */
#include "fault_modes.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#endif

static volatile int spinning = 1;

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    const uint8_t mode = PrepareFault(&api, memory);
    if (mode == FAULT_MODE_OTHER) {
#ifdef _WIN32
        Sleep(3600 * 1000);
#else
        struct timespec hour = {3600, 0};
        nanosleep(&hour, 0);
#endif
    } else if (mode != FAULT_MODE_NONE) {
        while (spinning) {
        }
    }
}
