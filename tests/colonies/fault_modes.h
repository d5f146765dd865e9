/*
 * The memory block of the fault colonies: byte FAULT_MODE_OFFSET says what
 * the next call does; calls that do not fault count themselves in byte
 * FAULT_CALLS_OFFSET.
 */
#ifndef FAULT_MODES_H
#define FAULT_MODES_H

#include <formicor/plugin_api.h>

enum { FAULT_MODE_OFFSET = 0, FAULT_CALLS_OFFSET = 1 };

enum {
    FAULT_MODE_NONE = 0,       /* count the call and return */
    FAULT_MODE_AT_ONCE = 1,    /* fault at once */
    FAULT_MODE_AFTER_MOVE = 2, /* move forward, then fault */
    FAULT_MODE_OTHER = 3       /* fault in a second way, where the colony has one */
};

/* The part of a call that comes before its fault: a call in FAULT_MODE_NONE
   counts itself, one in FAULT_MODE_AFTER_MOVE moves first. Returns the mode;
   the caller faults unless it is FAULT_MODE_NONE. */
static inline uint8_t PrepareFault(const TAntApi *api, TAntMemory *memory) {
    const uint8_t mode = memory->Bytes[FAULT_MODE_OFFSET];
    if (mode == FAULT_MODE_NONE) {
        ++memory->Bytes[FAULT_CALLS_OFFSET];
    } else if (mode == FAULT_MODE_AFTER_MOVE) {
        MoveForward(api);
    }
    return mode;
}

#endif
