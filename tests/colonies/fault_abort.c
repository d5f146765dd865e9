/* Fails an assert (or, in the second mode, calls abort) when its ant's
 * memory block asks for it. Built with its asserts on. */
#undef NDEBUG
#include "fault_modes.h"

#include <assert.h>
#include <stdlib.h>

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    const uint8_t mode = PrepareFault(&api, memory);
    if (mode == FAULT_MODE_OTHER) {
        abort();
    }
    assert(mode == FAULT_MODE_NONE);
}
