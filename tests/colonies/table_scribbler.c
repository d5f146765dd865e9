/* Reads its energy through the operation table, counts its calls, then
   overwrites every entry of its copy of the table. Bytes 0..3 of the memory
   hold the energy read, bytes 4..7 the number of calls. */
#include <formicor/plugin_api.h>

#include <string.h>

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    const int32_t energy = GetEnergy(&api);
    int32_t calls;
    memcpy(memory->Bytes, &energy, sizeof energy);
    memcpy(&calls, memory->Bytes + 4, sizeof calls);
    ++calls;
    memcpy(memory->Bytes + 4, &calls, sizeof calls);
    memset(&api, 0xA5, sizeof api);
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "Table Scribbler");
}
