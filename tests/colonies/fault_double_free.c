/* Frees one block twice in its ant's third step (counted in its memory block).
 * The block is too large for the C library's per-thread cache, so the second
 * free is caught, and the process aborted, while the library holds its heap
 * lock. */
#include <formicor/plugin_api.h>

#include <stdlib.h>

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    (void)api;
    if (++memory->Bytes[0] == 3) {
        /* Volatile, so that the compiler neither sees nor drops the second free. */
        void *volatile block = malloc(4096);
        free(block);
        free(block);
    }
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "DoubleFree");
}
