/* The sandbox's probe colonies: each tries one thing the match's sandbox
 * forbids, once per process, in its first ant's first step, and writes to the
 * event log whether it was allowed. What to reach (a file, a folder, a port)
 * is named by the environment variable FORMICOR_SANDBOX_PROBE_TARGET. */
#ifndef FORMICOR_SANDBOX_PROBE_H
#define FORMICOR_SANDBOX_PROBE_H

#include <formicor/plugin_api.h>

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The thing tried, as each probe colony defines it: nonzero when it worked,
 * otherwise errno tells why not. */
static int TryForbidden(void);

static inline const char *ProbeTarget(void) {
    const char *target = getenv("FORMICOR_SANDBOX_PROBE_TARGET");
    return target != 0 ? target : "";
}

static int probed = 0;

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    (void)memory;
    if (probed) {
        return;
    }
    probed = 1;
    char line[200];
    errno = 0;
    if (TryForbidden()) {
        snprintf(line, sizeof line, "probe: allowed");
    } else {
        snprintf(line, sizeof line, "probe: denied (%s)", strerror(errno));
    }
    LogString(&api, line);
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "Prober");
}

#endif
