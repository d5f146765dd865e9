#include "bench_colonies.h"
#include "core/frame.h"
#include "core/match.h"
#include "core/world/arena_generation.h"
#include "crowded_field.h"
#include "view/field_renderer.h"
#include "view/picture.h"

#include <benchmark/benchmark.h>

namespace formicor::bench {

namespace {

constexpr Crowd kCrowd{1000, 1000, 1000};

// One drawing of a generated field with about 1,000 ants, eggs and scents.
void BM_DrawField(benchmark::State &state) {
    Match match{1};
    Arena &arena = match.World;
    GenerateNew(arena);
    AddCrowd(arena, kCrowd);
    Picture picture;
    for (auto _ : state) {
        DrawField(arena, false, picture);
        benchmark::DoNotOptimize(picture.Data());
    }
    state.counters["ants"] = CountAnts(arena);
}
BENCHMARK(BM_DrawField)->Unit(benchmark::kMillisecond);

// One frame of twelve busy colonies on such a field, then its drawing. The
// field is rebuilt outside the timing before every frame, so that every
// measured frame starts from the same crowd.
void BM_FrameAndDraw(benchmark::State &state) {
    Match match{2};
    Arena &arena = match.World;
    for (TAISlot &slot : match.Slots) {
        if (!LoadBenchColony(slot, "bench_busy")) {
            state.SkipWithError("the busy colony could not be loaded");
            return;
        }
    }
    Picture picture;
    int ants = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GenerateNew(arena);
        AddCrowd(arena, kCrowd);
        ants = CountAnts(arena);
        state.ResumeTiming();
        if (const FrameReport report = RunFrame(arena); report.Faulted()) {
            state.SkipWithError(report.Fault.c_str());
            break;
        }
        DrawField(arena, false, picture);
        benchmark::DoNotOptimize(picture.Data());
    }
    state.counters["ants"] = ants;
}
BENCHMARK(BM_FrameAndDraw)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace formicor::bench
