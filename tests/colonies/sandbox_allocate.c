/* Allocates and touches as many MiB as the target says, then frees them. */
#include "sandbox_probe.h"

static int TryForbidden(void) {
    const size_t bytes = (size_t)atoi(ProbeTarget()) << 20U;
    char *block = malloc(bytes);
    if (block == 0) {
        return 0;
    }
    memset(block, 1, bytes);
    free(block);
    return 1;
}
