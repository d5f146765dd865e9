/* Writes to the event log without end in its ant's third step (counted in its
 * memory block); every call adds a line, so run it under a time limit. */
#include <formicor/plugin_api.h>

static volatile int looping = 1;

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    if (++memory->Bytes[0] != 3) {
        return;
    }
    while (looping) {
        LogString(&api, "again");
    }
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "LogLooper");
}
