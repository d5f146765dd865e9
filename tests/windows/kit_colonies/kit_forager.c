/* Eats what it stands on, steps toward the richest cell ahead or beside it,
   and lays an egg whenever it can spare the energy, stepping off the egg. */
#include <formicor/plugin_api.h>

enum { LOOKS = 3 };

static const int32_t lookSide[LOOKS] = {0, -1, 1};

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    const int32_t here = FoodAt(&api, 0, 0);
    if (here > 0 && GetEnergy(&api) < 1500) {
        EatFood(&api, here);
        return;
    }
    if (GetEnergy(&api) >= 1400 && memory->Bytes[0] == 0) {
        memory->Bytes[0] = 1;
        LayEgg(&api, 200, memory);
        return;
    }
    memory->Bytes[0] = 0;
    int32_t best = 0;
    int32_t bestFood = 0;
    for (int32_t look = 0; look < LOOKS; ++look) {
        const int32_t food = FoodAt(&api, lookSide[look], 1);
        if (food > bestFood) {
            best = look;
            bestFood = food;
        }
    }
    if (lookSide[best] < 0) {
        TurnLeft(&api);
    } else if (lookSide[best] > 0) {
        TurnRight(&api);
    } else if (bestFood == 0 && AntAt(&api, 0, 1) == 0) {
        TurnRight(&api);
    }
    MoveForward(&api);
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "Kit Forager");
}
