/* Frees one block twice in its ant's third step (counted in its memory block). */
#include <formicor/plugin_api.h>

#include <stdlib.h>

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    (void)api;
    if (++memory->Bytes[0] == 3) {
        /* Volatile, so that the compiler neither sees nor drops the second free. */
        void *volatile block = malloc(64);
        free(block);
        free(block);
    }
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "DoubleFree");
}
