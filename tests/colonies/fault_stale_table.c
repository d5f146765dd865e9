/* Keeps the operation table of the first ant it drives and, from then on,
 * asks that table for the energy: a table of an ant that is not the one
 * being stepped (and may be dead by then). */
#include <formicor/plugin_api.h>

static TAntApi kept;
static int have_kept = 0;

FORMICOR_EXPORT void FORMICOR_PLUGIN_CALL ExecAI(TAntApi api, TAntMemory *memory) {
    if (!have_kept) {
        kept = api;
        have_kept = 1;
        return;
    }
    memory->Bytes[0] = (uint8_t)GetEnergy(&kept);
    memory->Bytes[1] = 1;
}
