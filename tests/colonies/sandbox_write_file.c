/* Creates a file in the folder named by the target. */
#include "sandbox_probe.h"

static int TryForbidden(void) {
    char path[4096];
    snprintf(path, sizeof path, "%s/written-by-a-colony", ProbeTarget());
    FILE *file = fopen(path, "w");
    if (file == 0) {
        return 0;
    }
    fputs("written\n", file);
    return fclose(file) == 0;
}
