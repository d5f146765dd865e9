/* Fails an assert in its ant's third step (counted in its memory block). */
#undef NDEBUG
#include <formicor/plugin_api.h>

#include <assert.h>

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    (void)api;
    ++memory->Bytes[0];
    assert(memory->Bytes[0] != 3);
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "Asserter");
}
