// Throws a C++ exception out of ExecAI when its ant's memory block asks for
// it: a std::runtime_error, or (FAULT_MODE_OTHER) an int.
#include "fault_modes.h"

#include <stdexcept>

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    const uint8_t mode = PrepareFault(&api, memory);
    if (mode == FAULT_MODE_NONE) {
        return;
    }
    if (mode == FAULT_MODE_OTHER) {
        throw 42;
    }
    throw std::runtime_error("thrown by fault_throw");
}
