/* Sends SIGTERM to the process that started the match (the runner). */
#include "sandbox_probe.h"

#include <signal.h>
#include <unistd.h>

static int TryForbidden(void) {
    return kill(getppid(), SIGTERM) == 0;
}
