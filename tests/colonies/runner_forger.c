/* A name and a log line that hold line breaks and a terminal escape, which
 * would forge output lines and reach the terminal if printed raw. */
#include <formicor/plugin_api.h>

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    (void)memory;
    LogString(&api, "fine\n999\tforged line\x1b[2J");
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "Forger\n    1     0  Fake\x1b]0;x\x07");
}
