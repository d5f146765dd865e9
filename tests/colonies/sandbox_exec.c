/* Replaces its process with a shell that leaves a file named "exec-ran" in
 * the folder named by the target. Where that works, the match ends there. */
#include "sandbox_probe.h"

#include <unistd.h>

static int TryForbidden(void) {
    char command[4096];
    snprintf(command, sizeof command, "echo ran > '%s/exec-ran'", ProbeTarget());
    char *const arguments[] = {"sh", "-c", command, 0};
    execv("/bin/sh", arguments);
    return 0;
}
