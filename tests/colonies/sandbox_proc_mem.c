/* Opens its process's memory for writing through /proc/self/mem. */
#include "sandbox_probe.h"

#include <fcntl.h>
#include <unistd.h>

static int TryForbidden(void) {
    const int memory = open("/proc/self/mem", O_RDWR);
    if (memory < 0) {
        return 0;
    }
    close(memory);
    return 1;
}
