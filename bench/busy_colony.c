/* The colony the frame benchmark drives: every ant senses around itself,
   then lays an egg, eats, cuts weed or walks on, and now and then leaves a
   scent letter, so that a frame uses most of the operation table. */
#include <formicor/plugin_api.h>

#include <string.h>

/* A per-ant pseudo-random sequence kept in the first bytes of the memory. */
static uint32_t NextRoll(TAntMemory *memory) {
    uint32_t state;
    memcpy(&state, memory->Bytes, sizeof state);
    state = state * 1664525u + 1013904223u;
    memcpy(memory->Bytes, &state, sizeof state);
    return state >> 16;
}

static void Walk(const TAntApi *api, uint32_t roll) {
    const int blocked = AntAt(api, 0, 1) != 0 || WeedAt(api, 0, 1) > 100;
    if (blocked || FoodAt(api, 0, 1) == 0 || roll % 4 == 0) {
        if (roll & 8u) {
            TurnLeft(api);
        } else {
            TurnRight(api);
        }
    }
    MoveForward(api);
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    const uint32_t roll = NextRoll(memory);
    const int32_t energy = GetEnergy(&api);
    (void)NearestScentDistance(&api);
    (void)ScentAt(&api, 1, 1);
    if (energy > 400) {
        LayEgg(&api, 200, memory);
    } else if (FoodAt(&api, 0, 0) > 0 && energy < 600) {
        EatFood(&api, 30);
    } else if (WeedAt(&api, 0, 0) > 20) {
        CutWeed(&api, 10);
    } else {
        Walk(&api, roll);
    }
    if (roll % 8 == 0) {
        DropScent(&api, (uint8_t)('A' + roll % 26));
    }
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "Busy");
}
