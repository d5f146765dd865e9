/*
 * The command protocol of the probe colonies (c_probe, cpp_probe).
 *
 * A test writes a short program into an ant's memory block; in each call
 * the colony runs that program and writes each step's results back into
 * the block. Integers are stored in the machine's byte order at the
 * offsets below, which are not aligned.
 */
#ifndef C_PROBE_PROTOCOL_H
#define C_PROBE_PROTOCOL_H

enum {
    PROBE_MAX_STEPS = 7,
    /* byte: how many steps to run (more than PROBE_MAX_STEPS runs the maximum) */
    PROBE_COUNT_OFFSET = 0,
    /* bytes 1..3: unused by the colony, a target for PROBE_POKE */
    PROBE_SPARE_OFFSET = 1,
    /* per step: one code byte, then the int32 arguments a and b */
    PROBE_STEPS_OFFSET = 4,
    PROBE_STEP_SIZE = 9,
    /* per step: the int32 results first and second (0 where none) */
    PROBE_RESULTS_OFFSET = 68,
    PROBE_RESULT_SIZE = 8,
    /* int32: the number of calls so far, counted at the start of each call */
    PROBE_CALLS_OFFSET = 124
};

/*
 * Step codes:
 *   0..31         the header's wrapper of that slot, called with (a, b);
 *                 the twin slots 9, 23 and 24 have no wrapper of their own
 *                 and are called through their table entries;
 *   PROBE_RAW + k table entry k called directly, with the shape of slot k;
 *   PROBE_POKE    memory byte a (0..127) := b, without calling anything.
 * Cell arguments are (a, b); GetHome's cell comes back as (first, second);
 * LogMessage sends a text of length a made of the byte b; LayEgg hands over
 * the ant's own block.
 */
enum { PROBE_RAW = 32, PROBE_POKE = 64 };

#endif
