/* Needs win_partner.dll, which lies where the loader does not look: its load
   fails unless that library is put beside the program. */
#include <formicor/plugin_api.h>

__declspec(dllimport) int WinPartnerSteps(void);

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    (void)memory;
    for (int step = 0; step < WinPartnerSteps(); ++step) {
        MoveForward(&api);
    }
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "Needs a partner");
}
