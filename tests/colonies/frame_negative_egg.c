/* In its first step an ant lays an egg with the amount -100, which gives the
 * egg negative energy and the ant 100 more; afterwards it walks straight on.
 * Hatchlings do nothing. */
#include <formicor/plugin_api.h>

enum { kParentBeforeLaying = 0, kParentWalking = 1, kHatchling = 2 };

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    TAntMemory egg = {{0}};
    switch (memory->Bytes[0]) {
    case kParentBeforeLaying:
        egg.Bytes[0] = kHatchling;
        LayEgg(&api, -100, &egg);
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
    SetShortString(info->Name, "NegativeEgg");
}
