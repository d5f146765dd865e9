#pragma once

#include "core/world/team_id.h"

#include <atomic>
#include <cstdint>

namespace formicor {

// Which kind of plug-in code runs.
enum class PluginCall : int32_t {
    None = 0, // the program's own code
    Load,     // a library's start-up code, while it is loaded
    AIInfo,
    ExecAI,
};

// Where the program stands among the plug-ins' calls, kept current with
// plain stores (no system call, no lock), so that a process sharing the
// memory can tell at any moment, even after this one has died, which colony
// was called, in which call and at which frame. Calls counts the calls made,
// so that a reader sees whether the program moves on.
struct CallSite {
    std::atomic<int32_t> Team{-1};
    std::atomic<int32_t> Call{0};
    std::atomic<int32_t> Frame{0};
    std::atomic<uint64_t> Calls{0};
};
static_assert(std::atomic<int32_t>::is_always_lock_free &&
                  std::atomic<uint64_t>::is_always_lock_free,
              "the record is shared between processes");

// The record kept current: a private one unless the program points it at
// shared memory (before the first plug-in call). Read inline: every plug-in
// call marks it.
extern constinit CallSite *currentCallSite;
inline CallSite &CurrentCallSite() {
    return *currentCallSite;
}
void KeepCallSiteIn(CallSite &record);

// The slot whose file is loaded next: the loader's calls count for it.
inline void MarkLoadingSlot(TeamId team) {
    CurrentCallSite().Team.store(team, std::memory_order_relaxed);
    CurrentCallSite().Frame.store(0, std::memory_order_relaxed);
}

// Marks a plug-in call for as long as it lasts: of team at frame, or of the
// slot being loaded.
class PluginCallScope {
  public:
    PluginCallScope(PluginCall call, TeamId team, int32_t frame) : site_(CurrentCallSite()) {
        site_.Team.store(team, std::memory_order_relaxed);
        site_.Frame.store(frame, std::memory_order_relaxed);
        Begin(call);
    }
    explicit PluginCallScope(PluginCall call) : site_(CurrentCallSite()) { Begin(call); }
    ~PluginCallScope() {
        site_.Call.store(static_cast<int32_t>(PluginCall::None), std::memory_order_release);
    }
    PluginCallScope(const PluginCallScope &) = delete;
    PluginCallScope &operator=(const PluginCallScope &) = delete;

  private:
    void Begin(PluginCall call) {
        site_.Calls.store(site_.Calls.load(std::memory_order_relaxed) + 1,
                          std::memory_order_relaxed);
        site_.Call.store(static_cast<int32_t>(call), std::memory_order_release);
    }

    CallSite &site_;
};

} // namespace formicor
