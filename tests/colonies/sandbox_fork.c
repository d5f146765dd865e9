/* Starts a process of its own, which ends at once. */
#include "sandbox_probe.h"

#include <sys/wait.h>
#include <unistd.h>

static int TryForbidden(void) {
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    if (child < 0) {
        return 0;
    }
    int status = 0;
    waitpid(child, &status, 0);
    return 1;
}
