#include "ant_field.h"
#include "core/frame.h"
#include "core/world/arena.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

// What an ant step costs with a colony written in C and with the same colony
// written in Python, run through the Python bridge: the idle colonies (the
// host and the bridge alone) and the busy ones (sensing, eating, cutting,
// walking and scent letters through most of the operation table).
namespace formicor::bench {

namespace {

constexpr int kAnts = 1000;
// Enough for every frame: the idle ants never starve.
constexpr int32_t kLastingEnergy = 1 << 30;
// The busy ants' energy, given back before every frame: too little to lay
// eggs, so that the field keeps its 1,000 ants and they all walk and eat.
constexpr int32_t kBusyEnergy = 300;

// Whole frames of colony with 1,000 ants of energy, set back to it before
// every frame (outside the time counted), reported as CPU time per ant step:
// the frame less the same field without ants, divided by the ant steps.
void BM_ColonyAntStep(benchmark::State &state, const char *colony, int32_t energy) {
    const std::unique_ptr<Match> crowded = AntField(colony, kAnts, energy);
    const std::unique_ptr<Match> empty = AntField(colony, 0, energy);
    if (crowded == nullptr || empty == nullptr) {
        state.SkipWithError("the colony could not be loaded");
        return;
    }
    for (auto _ : state) {
        crowded->World.ForEachAnt([energy](TAnt &ant) { ant.Energy = energy; });
        FrameReport report;
        const double frame = AntFrameSeconds(*crowded, *empty, report);
        if (report.Faulted()) {
            state.SkipWithError(report.Fault.c_str());
            break;
        }
        state.SetIterationTime(frame / std::max(report.AntSteps, 1));
    }
}
// As BM_HostAntStep: a thousandth of the minimum time measures about half a
// second of frames.
BENCHMARK_CAPTURE(BM_ColonyAntStep, idle_c, "bench_idle", kLastingEnergy)
    ->UseManualTime()
    ->MinTime(0.5 / kAnts);
BENCHMARK_CAPTURE(BM_ColonyAntStep, idle_python, "bench_python_idle", kLastingEnergy)
    ->UseManualTime()
    ->MinTime(0.5 / kAnts);
BENCHMARK_CAPTURE(BM_ColonyAntStep, busy_c, "bench_busy", kBusyEnergy)
    ->UseManualTime()
    ->MinTime(0.5 / kAnts);
BENCHMARK_CAPTURE(BM_ColonyAntStep, busy_python, "bench_python_busy", kBusyEnergy)
    ->UseManualTime()
    ->MinTime(0.5 / kAnts);

} // namespace

} // namespace formicor::bench
