/* Asks to be traced by the process that started the match. */
#include "sandbox_probe.h"

#include <sys/ptrace.h>

static int TryForbidden(void) {
    return ptrace(PTRACE_TRACEME, 0, 0, 0) == 0;
}
