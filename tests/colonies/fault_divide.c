/* Divides by zero when its ant's memory block asks for it. */
#include "fault_modes.h"

/* volatile on both operands: the compiler must neither fold nor drop the
   division, nor turn it into a comparison (as it does for 1 / x). */
static volatile int dividend = 1;
static volatile int zero = 0;
static volatile int quotient = 0;

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    if (PrepareFault(&api, memory) != FAULT_MODE_NONE) {
        quotient = dividend / zero;
    }
}
