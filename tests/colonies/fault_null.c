/* Writes through a null pointer when its ant's memory block asks for it. */
#include "fault_modes.h"

#include <formicor/plugin_api.h>

/* volatile: the compiler must not see that the pointer is null. */
static int *volatile nowhere = 0;

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    const uint8_t mode = memory->Bytes[FAULT_MODE_OFFSET];
    if (mode == FAULT_MODE_NONE) {
        ++memory->Bytes[FAULT_CALLS_OFFSET];
        return;
    }
    if (mode == FAULT_MODE_AFTER_MOVE) {
        MoveForward(&api);
    }
    *nowhere = 1;
}
