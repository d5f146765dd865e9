/* Divides by zero when its ant's memory block asks for it. */
#include "fault_modes.h"

#include <formicor/plugin_api.h>

/* volatile on both operands: the compiler must neither fold nor drop the
   division, nor turn it into a comparison (as it does for 1 / x). */
static volatile int dividend = 1;
static volatile int zero = 0;
static volatile int quotient = 0;

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    const uint8_t mode = memory->Bytes[FAULT_MODE_OFFSET];
    if (mode == FAULT_MODE_NONE) {
        ++memory->Bytes[FAULT_CALLS_OFFSET];
        return;
    }
    if (mode == FAULT_MODE_AFTER_MOVE) {
        MoveForward(&api);
    }
    quotient = dividend / zero;
}
