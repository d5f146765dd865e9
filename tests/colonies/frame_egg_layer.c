/* In its first step an ant lays one egg of 150 energy on its cell, whose
 * memory block marks the hatchling and carries a known pattern; in every
 * later step it walks straight on, leaving the egg's cell free. Hatchlings
 * do nothing. */
#include <formicor/plugin_api.h>

enum { kParentBeforeLaying = 0, kParentWalking = 1, kHatchling = 2 };

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    TAntMemory egg;
    int i;
    switch (memory->Bytes[0]) {
    case kParentBeforeLaying:
        egg.Bytes[0] = kHatchling;
        for (i = 1; i < 128; ++i) {
            egg.Bytes[i] = (uint8_t)(3 * i + 1);
        }
        LayEgg(&api, 150, &egg);
        memory->Bytes[0] = kParentWalking;
        break;
    case kParentWalking:
        MoveForward(&api);
        break;
    default:
        break;
    }
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "EggLayer");
}
