/* Logs what its ant sees in every step, so its log depends on the arena's
 * random source; its first step also logs a line of awkward bytes (quote,
 * backslash, tab, a control byte, a byte that is not UTF-8 and a UTF-8
 * letter), and its name holds a quote and a non-ASCII letter. */
#include <formicor/plugin_api.h>

#include <stdio.h>

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    char line[64];
    if (memory->Bytes[0] == 0) {
        memory->Bytes[0] = 1;
        LogString(&api, "odd \"bytes\" \\ \t \x01 \xff \xc3\xa9");
    }
    snprintf(line, sizeof line, "facing %d on food %d", (int)GetDirection(&api),
             (int)FoodAt(&api, 0, 0));
    LogString(&api, line);
    MoveForward(&api);
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "Chatter \"\xc3\x9f\"");
}
