/* The smallest useful colony: greets once, eats what it stands on, walks
   on and turns right when an ant is in its way. */
#include <formicor/plugin_api.h>

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    if (memory->Bytes[0] == 0) {
        memory->Bytes[0] = 1;
        LogString(&api, "Kit Colony says hello");
    }
    if (FoodAt(&api, 0, 0) > 0) {
        EatFood(&api, FoodAt(&api, 0, 0));
    } else if (AntAt(&api, 0, 1) == -1) {
        MoveForward(&api);
    } else {
        TurnRight(&api);
    }
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "Kit Colony");
}
