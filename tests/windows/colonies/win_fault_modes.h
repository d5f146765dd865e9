/*
 * The memory block of win_fault: byte WIN_FAULT_MODE says what the next call
 * does; calls that end normally count themselves in byte WIN_FAULT_CALLS; the
 * colony's own exception handlers leave their mark in byte WIN_FAULT_MARK.
 */
#ifndef WIN_FAULT_MODES_H
#define WIN_FAULT_MODES_H

enum { WIN_FAULT_MODE = 0, WIN_FAULT_CALLS = 1, WIN_FAULT_MARK = 2 };

enum {
    WIN_FAULT_NONE = 0,              /* count the call and return */
    WIN_FAULT_NULL_WRITE = 1,        /* write through a null pointer */
    WIN_FAULT_DIVIDE_BY_ZERO = 2,    /* integer division by zero */
    WIN_FAULT_ILLEGAL = 3,           /* an undefined instruction */
    WIN_FAULT_IN_OPERATION = 4,      /* hand DistanceTo a pointer to nowhere */
    WIN_FAULT_RAISE = 5,             /* raise an exception of its own, unhandled */
    WIN_FAULT_HANDLED_INSIDE = 6,    /* raise one and handle it itself, then go on */
    WIN_FAULT_AFTER_OWN_HANDLER = 7, /* fault under a handler of its own that only unwinds */
    WIN_FAULT_IN_OWN_FUNCTION = 8    /* write through a null pointer in a function not exported */
};

/* The code of the colony's own exception. */
#define WIN_FAULT_OWN_EXCEPTION 0xE0F0A001UL

/* Marks in byte WIN_FAULT_MARK. */
enum { WIN_FAULT_MARK_HANDLED = 1, WIN_FAULT_MARK_UNWOUND = 2 };

#endif
