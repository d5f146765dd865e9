/* Its start-up code leaves a marker file beside the library file the first
 * time it runs and sleeps for ever when it finds the marker: a library that
 * gets through a trial load and hangs when loaded again. */
#define _GNU_SOURCE
#include <formicor/plugin_api.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

/* Any address inside the library: dladdr names the file it was loaded from. */
static const char anchor = 0;

__attribute__((constructor)) static void StartUp(void) {
    Dl_info library;
    char marker[4096];
    int file;
    if (dladdr(&anchor, &library) == 0 || library.dli_fname == 0 ||
        snprintf(marker, sizeof marker, "%s.ran", library.dli_fname) >= (int)sizeof marker) {
        return;
    }
    if (access(marker, F_OK) == 0) {
        for (;;) {
            sleep(1);
        }
    }
    file = open(marker, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (file >= 0) {
        close(file);
    }
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    (void)api;
    (void)memory;
}
