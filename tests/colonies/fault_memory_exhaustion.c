/* Lowers its process's address space limit to 64 MiB above the present size
 * and allocates until nothing is left, keeping every block, in its ant's third
 * step (counted in its memory block); then returns. Only once per process. */
#include <formicor/plugin_api.h>

#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

enum { BLOCK_BYTES = 1 << 20, HEADROOM_BYTES = 64 << 20 };

/* The blocks, each holding the address of the one allocated before it: that
 * write touches every block. */
static void *kept = 0;
static int exhausted = 0;

/* The process's address space in bytes (the first number of statm, in pages);
 * 0 when it cannot be read. */
static rlim_t AddressSpaceBytes(void) {
    unsigned long pages = 0;
    FILE *statm = fopen("/proc/self/statm", "r");
    if (statm == 0) {
        return 0;
    }
    if (fscanf(statm, "%lu", &pages) != 1) {
        pages = 0;
    }
    fclose(statm);
    return (rlim_t)pages * (rlim_t)sysconf(_SC_PAGESIZE);
}

/* Soft limit only, never above the hard one: the hard limit stays as it is. */
static int LimitAddressSpace(void) {
    struct rlimit limit;
    const rlim_t size = AddressSpaceBytes();
    if (size == 0 || getrlimit(RLIMIT_AS, &limit) != 0) {
        return 0;
    }
    limit.rlim_cur = size + HEADROOM_BYTES;
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_cur > limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
    }
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

static void AllocateEverything(void) {
    for (;;) {
        void **block = malloc(BLOCK_BYTES);
        if (block == 0) {
            return;
        }
        *block = kept;
        kept = block;
    }
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    (void)api;
    if (++memory->Bytes[0] != 3 || exhausted) {
        return;
    }
    exhausted = 1;
    if (LimitAddressSpace()) {
        AllocateEverything();
    }
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "MemoryHog");
}
