#pragma once

#include <formicor/plugin_api.h>

#include <array>
#include <atomic>

namespace formicor {

class TAnt;

using TOperationCode = decltype(TAntApiEntry::Code);

// The operation of each slot of the table, in slot order.
extern const std::array<TOperationCode, FORMICOR_API_SLOTS> kAntOperations;

// The 32-entry operation table for one ExecAI call: the operation of each
// slot, bound to ant. One table a thread, kept hot: each call binds its
// entries to the ant it steps, and ExecAI receives a copy, so nothing a
// plug-in does reaches it. Valid until the thread's next call.
inline const TAntApi &AntApiFor(TAnt &ant) {
    thread_local TAntApi table{};
    if (table.Entries[0].Code == nullptr) [[unlikely]] {
        for (int k = 0; k < FORMICOR_API_SLOTS; ++k) {
            table.Entries[k].Code = kAntOperations[static_cast<size_t>(k)];
        }
    }
#pragma GCC unroll 32
    for (TAntApiEntry &entry : table.Entries) {
        entry.Context = &ant;
    }
    return table;
}

// Fills api as AntApiFor(ant) does.
//
// Every operation runs inside the plug-in's guarded call, where a fault
// jumps out without running destructors (see fault_guard.h). An operation
// therefore first copies what the plug-in handed it (a memory block, a
// text, a cell) and only then allocates or changes anything.
void FillAntApi(TAntApi &api, TAnt &ant);

// The ant being stepped, or null; atomic because the time limit's signal
// handler clears it on the stepping thread.
extern constinit std::atomic<TAnt *> steppedAnt;

// Marks ant as the one being stepped while it lives. An operation called with
// any other context (a table kept from another ant, which may be gone since)
// is a plug-in fault and touches nothing.
class SteppedAntScope {
  public:
    explicit SteppedAntScope(TAnt &ant) : previous_(steppedAnt.load(std::memory_order_relaxed)) {
        steppedAnt.store(&ant, std::memory_order_relaxed);
    }
    ~SteppedAntScope() { steppedAnt.store(previous_, std::memory_order_relaxed); }
    SteppedAntScope(const SteppedAntScope &) = delete;
    SteppedAntScope &operator=(const SteppedAntScope &) = delete;

  private:
    TAnt *previous_;
};

// Takes the stepped ant away until the next scope begins, so that the next
// operation ends the call; safe in a signal handler of the stepping thread.
void RevokeSteppedAnt();

} // namespace formicor
