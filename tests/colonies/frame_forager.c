/* A busy colony with fixed rules and no state outside its ants' memory: it
 * eats, cuts weed, lays eggs, drops scents, turns toward food, raises its
 * aggression near strangers, walks and now and then logs. Its arenas touch
 * most of the operation table, which makes it a good witness of determinism. */
#include <formicor/plugin_api.h>

static void Act(const TAntApi *api, TAntMemory *memory, uint8_t steps) {
    const int32_t energy = GetEnergy(api);
    if (FoodAt(api, 0, 0) > 30 && energy < 1200) {
        EatFood(api, 25);
    } else if (energy > 600 && steps % 12 == 0) {
        TAntMemory child = *memory;
        child.Bytes[0] = 0;
        child.Bytes[1] = (uint8_t)(memory->Bytes[1] + 1);
        LayEgg(api, 250, &child);
    } else if (WeedAt(api, 0, 0) > 120) {
        CutWeed(api, 40);
    } else {
        MoveForward(api);
    }
}

static void Turn(const TAntApi *api, uint8_t steps) {
    const int32_t left = FoodAt(api, -1, 1);
    const int32_t right = FoodAt(api, 1, 1);
    if (steps % 7 == 0) {
        FaceHome(api);
    } else if (left > right + 20) {
        TurnLeft(api);
    } else if (right > left + 20) {
        TurnRight(api);
    }
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    const uint8_t steps = (uint8_t)(memory->Bytes[0] + 1);
    memory->Bytes[0] = steps;
    if (AntAt(&api, 0, 1) > 0) {
        IncreaseAggression(&api);
    } else if (GetAggression(&api) > 3) {
        DecreaseAggression(&api);
    }
    if (ScentAt(&api, 0, 0) == FORMICOR_NO_SCENT && steps % 5 == 0) {
        DropScent(&api, (uint8_t)('A' + memory->Bytes[1] % 26));
    }
    Turn(&api, steps);
    Act(&api, memory, steps);
    if (steps == 100) {
        LogString(&api, "forager reached step 100");
    }
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "Forager");
}
