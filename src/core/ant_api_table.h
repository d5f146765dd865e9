#pragma once

#include <formicor/plugin_api.h>

namespace formicor {

class TAnt;

// Fills the 32-entry operation table for one ExecAI call: the operation of
// each slot, bound to ant. Allocates nothing; valid while ant lives.
void FillAntApi(TAntApi &api, TAnt &ant);

} // namespace formicor
