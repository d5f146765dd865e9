/* Fails an assert inside AIInfo. */
#undef NDEBUG
#include <formicor/plugin_api.h>

#include <assert.h>

/* Never set, so the assert in AIInfo always fails, after the name is written; volatile keeps the
   check from being folded away. */
static volatile int ready = 0;

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    (void)api;
    (void)memory;
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "Not Ready");
    assert(ready);
}
