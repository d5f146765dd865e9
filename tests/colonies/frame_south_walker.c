/* Faces south and steps forward every frame: each step takes it into the next
 * cell of its column, the one the frame's ant pass visits next. */
#include <formicor/plugin_api.h>

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    (void)memory;
    FaceSouth(&api);
    MoveForward(&api);
}

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL AIInfo(TAIInfo *info) {
    SetShortString(info->Name, "SouthWalker");
}
