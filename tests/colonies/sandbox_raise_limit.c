/* Raises its soft limit of open descriptors to the hard one. */
#include "sandbox_probe.h"

#include <sys/resource.h>

static int TryForbidden(void) {
    struct rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return 0;
    }
    limit.rlim_cur = limit.rlim_max;
    return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}
