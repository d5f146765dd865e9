/* Eats where it can, else faces a way drawn from a count its library keeps
 * across all its ants' calls, not from the ant's memory, and steps: a run
 * that starts this library anew part way through a contest turns its ants
 * otherwise than the contest did. */
#include <formicor/plugin_api.h>

#include <stdint.h>

static uint32_t calls;

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    (void)memory;
    ++calls;
    if (FoodAt(&api, 0, 0) > 20 && GetEnergy(&api) < 1500) {
        EatFood(&api, 20);
        return;
    }
    switch ((calls * 2654435761U) >> 30U) {
    case 0:
        FaceNorth(&api);
        break;
    case 1:
        FaceEast(&api);
        break;
    case 2:
        FaceSouth(&api);
        break;
    default:
        FaceWest(&api);
        break;
    }
    MoveForward(&api);
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "CounterTurner");
}
