#include "ant_field.h"
#include "core/frame.h"
#include "core/host/ant_api_table.h"
#include "core/host/fault_guard.h"
#include "core/world/arena.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

// The cost of an ant step to the host, against the floor every host of this
// plug-in contract has: the colony's ExecAI called with a ready table.
namespace formicor::bench {

namespace {

constexpr const char *kIdleColony = "bench_idle";
constexpr int kHostAnts = 1000;
// Enough for every frame a benchmark runs: no ant dies of its upkeep.
constexpr int32_t kLastingEnergy = 1 << 30;

// A field of count ants of the idle colony that never starve.
std::unique_ptr<Match> IdleField(int count) {
    return AntField(kIdleColony, count, kLastingEnergy);
}

// The idle colony's ExecAI of an arena's slot 0 with a table prepared once:
// the floor of an ant step.
class BareCall {
  public:
    explicit BareCall(Arena &arena)
        : entry_(arena.Colonies()[0].Entry), ant_(arena, kLastingEnergy, 0) {
        FillAntApi(api_, ant_);
    }
    void operator()() {
        entry_(api_, &memory_);
        benchmark::ClobberMemory();
    }

  private:
    TExecAIProc entry_;
    TAnt ant_;
    TAntApi api_;
    TAntMemory memory_{};
};

// The idle colony's ExecAI, called through a prepared table and nothing else.
void BM_BareExecAI(benchmark::State &state) {
    const std::unique_ptr<Match> idle = IdleField(1);
    if (idle == nullptr) {
        state.SkipWithError("the idle colony could not be loaded");
        return;
    }
    BareCall call(idle->World);
    for (auto _ : state) {
        call();
    }
}
BENCHMARK(BM_BareExecAI);

// Whole frames of the idle colony with 1,000 ants on the field, reported as
// time per ant step: the frame's CPU time less that of the same field without
// ants, divided by the ants. Each iteration also times as many bare calls,
// so that host_per_bare compares the two under the same conditions.
void HostAntSteps(benchmark::State &state) {
    const std::unique_ptr<Match> crowded = IdleField(kHostAnts);
    const std::unique_ptr<Match> empty = IdleField(0);
    if (crowded == nullptr || empty == nullptr) {
        state.SkipWithError("the idle colony could not be loaded");
        return;
    }
    BareCall call(crowded->World);
    double hostSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state) {
        FrameReport report;
        const double host = AntFrameSeconds(*crowded, *empty, report);
        if (report.Faulted()) {
            state.SkipWithError(report.Fault.c_str());
            break;
        }
        const double bareStart = ThreadSeconds();
        for (int i = 0; i < kHostAnts; ++i) {
            call();
        }
        hostSeconds += host;
        bareSeconds += ThreadSeconds() - bareStart;
        state.SetIterationTime(host / kHostAnts);
    }
    state.counters["bare_ns"] =
        benchmark::Counter(bareSeconds * 1e9 / kHostAnts / static_cast<double>(state.iterations()));
    state.counters["host_per_bare"] =
        benchmark::Counter(bareSeconds > 0 ? hostSeconds / bareSeconds : 0);
}
void BM_HostAntStep(benchmark::State &state) {
    HostAntSteps(state);
}
// The time counted is one ant's share of a frame: a thousandth of the
// minimum time measures about half a second of frames.
BENCHMARK(BM_HostAntStep)->UseManualTime()->MinTime(0.5 / kHostAnts);

// The same with the fault guard off, as --no-guard runs: what the host costs
// besides the guard.
void BM_HostAntStepUnguarded(benchmark::State &state) {
    SetFaultGuardEnabled(false);
    HostAntSteps(state);
    SetFaultGuardEnabled(true);
}
BENCHMARK(BM_HostAntStepUnguarded)->UseManualTime()->MinTime(0.5 / kHostAnts);

} // namespace

} // namespace formicor::bench
