#pragma once

#include <formicor/plugin_api.h>

namespace formicor {

class TAnt;

// Fills the 32-entry operation table for one ExecAI call: the operation of
// each slot, bound to ant. Allocates nothing; valid while ant lives.
//
// Every operation runs inside the plug-in's guarded call, where a fault
// jumps out without running destructors (see fault_guard.h). An operation
// therefore first copies what the plug-in handed it (a memory block, a
// text, a cell) and only then allocates or changes anything.
void FillAntApi(TAntApi &api, TAnt &ant);

// Marks ant as the one being stepped while it lives. An operation called with
// any other context (a table kept from another ant, which may be gone since)
// is a plug-in fault and touches nothing.
class SteppedAntScope {
  public:
    explicit SteppedAntScope(TAnt &ant);
    ~SteppedAntScope();
    SteppedAntScope(const SteppedAntScope &) = delete;
    SteppedAntScope &operator=(const SteppedAntScope &) = delete;

  private:
    TAnt *previous_;
};

// Takes the stepped ant away until the next scope begins, so that the next
// operation ends the call; safe in a signal handler of the stepping thread.
void RevokeSteppedAnt();

} // namespace formicor
