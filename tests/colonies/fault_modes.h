/*
 * The memory block of the fault colonies: byte FAULT_MODE_OFFSET says what
 * the next call does; calls that do not fault count themselves in byte
 * FAULT_CALLS_OFFSET.
 */
#ifndef FAULT_MODES_H
#define FAULT_MODES_H

enum { FAULT_MODE_OFFSET = 0, FAULT_CALLS_OFFSET = 1 };

enum {
    FAULT_MODE_NONE = 0,       /* count the call and return */
    FAULT_MODE_AT_ONCE = 1,    /* fault at once */
    FAULT_MODE_AFTER_MOVE = 2, /* move forward, then fault */
    FAULT_MODE_OTHER = 3       /* fault in a second way, where the colony has one */
};

#endif
