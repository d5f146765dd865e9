/* Reads the file named by the target, outside every colony folder. */
#include "sandbox_probe.h"

static int TryForbidden(void) {
    FILE *file = fopen(ProbeTarget(), "r");
    if (file == 0) {
        return 0;
    }
    char first = 0;
    const int read = fread(&first, 1, 1, file) == 1;
    fclose(file);
    return read;
}
