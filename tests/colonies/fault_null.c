/* Writes through a null pointer when its ant's memory block asks for it. */
#include "fault_modes.h"

/* volatile: the compiler must not see that the pointer is null. */
static int *volatile nowhere = 0;

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    if (PrepareFault(&api, memory) != FAULT_MODE_NONE) {
        *nowhere = 1;
    }
}
