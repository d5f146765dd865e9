/* Never returns, and spends nearly all its time outside its own code: in
 * LogMessage, an operation of the program that allocates, or, in the second
 * mode, in malloc and free of the C library. */
#include "fault_modes.h"

#include <stdlib.h>

static volatile int looping = 1;
static void *volatile kept;

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    const uint8_t mode = PrepareFault(&api, memory);
    if (mode == FAULT_MODE_OTHER) {
        while (looping) {
            kept = malloc(100);
            free(kept);
        }
    } else if (mode != FAULT_MODE_NONE) {
        while (looping) {
            LogString(&api, "a line long enough to be allocated");
        }
    }
}
