// Replays: what recording adds to a frame, how long a seek takes and how
// large the sample match's replay is. Timings are reported, never asserted.
#include "ant_field.h"
#include "core/frame.h"
#include "core/host/plugin_library.h"
#include "core/match.h"
#include "core/world/arena.h"
#include "core/world/arena_generation.h"
#include "replay/arena_recorder.h"
#include "replay/replay_reader.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace formicor::bench {

namespace {

constexpr int32_t kSampleFrames = 3000;

const std::array<std::string, kSlotCount> &SampleFiles() {
    static const std::array<std::string, kSlotCount> files = [] {
        std::array<std::string, kSlotCount> names;
        const char *colonies[] = {"castes", "gatherer", "raider", "trail_maker"};
        for (size_t slot = 0; slot < std::size(colonies); ++slot) {
            names[slot] = std::string(colonies[slot]) + LibrarySuffix();
        }
        return names;
    }();
    return files;
}

// The sample match: the four sample colonies, seed 1.
std::unique_ptr<Match> SampleMatch() {
    auto match = std::make_unique<Match>(1);
    for (size_t slot = 0; slot < 4; ++slot) {
        const LoadResult result =
            LoadAI(match->Slots[slot], FORMICOR_SAMPLE_COLONY_DIR, SampleFiles()[slot]);
        if (result.Outcome != LoadOutcome::Loaded) {
            std::cerr << result.Message << '\n';
        }
    }
    GenerateNew(match->World);
    return match;
}

replay::ArenaRecorder NewRecorder(const Arena &arena) {
    return replay::ArenaRecorder(
        replay::HeaderForSlots(arena, 1, SampleFiles(), FORMICOR_SAMPLE_COLONY_DIR));
}

// The sample match's replay, recorded once.
const std::vector<uint8_t> &SampleReplay() {
    static const std::vector<uint8_t> file = [] {
        std::unique_ptr<Match> match = SampleMatch();
        replay::ArenaRecorder recorder = NewRecorder(match->World);
        recorder.Record(match->World, 0, {}, std::nullopt);
        for (int32_t frame = 1; frame <= kSampleFrames; ++frame) {
            const FrameReport report = RunFrame(match->World);
            recorder.Record(match->World, report.Food,
                            {report.ColonyTotals, match->World.Statistics}, std::nullopt);
        }
        return recorder.Writer().FileBytes();
    }();
    return file;
}

// Frames of the sample match from frame 1 on, without and with recording:
// the difference is recording's cost per frame.
void BM_SampleFrame(benchmark::State &state) {
    const bool recording = state.range(0) != 0;
    std::unique_ptr<Match> match = SampleMatch();
    replay::ArenaRecorder recorder = NewRecorder(match->World);
    for (auto _ : state) {
        if (match->World.StepCount == kSampleFrames) {
            state.PauseTiming();
            match = SampleMatch();
            recorder = NewRecorder(match->World);
            state.ResumeTiming();
        }
        const FrameReport report = RunFrame(match->World);
        if (recording) {
            recorder.Record(match->World, report.Food,
                            {report.ColonyTotals, match->World.Statistics}, std::nullopt);
        }
    }
    state.SetLabel(recording ? "recorded" : "not recorded");
}
BENCHMARK(BM_SampleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The CPU seconds of one call of work.
template <typename Work> double SecondsOf(Work &&work) {
    const double start = ThreadSeconds();
    work();
    return ThreadSeconds() - start;
}

// How many frames each of the two matches below plays in its turn: short
// enough that the machine's other work weighs on both alike, long enough
// that neither finds its data pushed out of the caches by the other's.
constexpr int32_t kFramesATurn = 250;

// The sample match played twice, frames 1 to 3000, once without and once
// with recording as the runner records it (from the first record to the
// file's bytes), the two taking turns.
void BM_SampleMatchRecordingRatio(benchmark::State &state) {
    double plain = 0;
    double recorded = 0;
    for (auto _ : state) {
        const std::unique_ptr<Match> plainMatch = SampleMatch();
        const std::unique_ptr<Match> recordedMatch = SampleMatch();
        Arena &world = recordedMatch->World;
        std::optional<replay::ArenaRecorder> recorder;
        recorded += SecondsOf([&] {
            recorder.emplace(NewRecorder(world));
            recorder->Record(world, 0, {}, std::nullopt);
        });
        for (int32_t first = 1; first <= kSampleFrames; first += kFramesATurn) {
            const int32_t last = std::min(first + kFramesATurn - 1, kSampleFrames);
            plain += SecondsOf([&] {
                for (int32_t frame = first; frame <= last; ++frame) {
                    benchmark::DoNotOptimize(RunFrame(plainMatch->World).Food);
                }
            });
            recorded += SecondsOf([&] {
                for (int32_t frame = first; frame <= last; ++frame) {
                    const FrameReport report = RunFrame(world);
                    recorder->Record(world, report.Food, {report.ColonyTotals, world.Statistics},
                                     std::nullopt);
                }
            });
        }
        recorded +=
            SecondsOf([&] { benchmark::DoNotOptimize(recorder->Writer().FileBytes().size()); });
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["plain_s"] = plain / runs;
    state.counters["recorded_s"] = recorded / runs;
    state.counters["ratio"] = recorded / plain;
}
BENCHMARK(BM_SampleMatchRecordingRatio)->Iterations(3)->Unit(benchmark::kMillisecond);

// A seek to a frame far from the one shown, in the sample match's replay.
void BM_SeekFarFrame(benchmark::State &state) {
    replay::ReplayReader reader(SampleReplay());
    int32_t frame = 0;
    for (auto _ : state) {
        frame = (frame + 1237) % (kSampleFrames + 1);
        benchmark::DoNotOptimize(reader.Seek(frame).World.Ants.size());
    }
}
BENCHMARK(BM_SeekFarFrame)->Unit(benchmark::kMillisecond);

// The next frame, as playing goes.
void BM_SeekNextFrame(benchmark::State &state) {
    replay::ReplayReader reader(SampleReplay());
    int32_t frame = 0;
    for (auto _ : state) {
        frame = frame == kSampleFrames ? 0 : frame + 1;
        benchmark::DoNotOptimize(reader.Seek(frame).World.Ants.size());
    }
}
BENCHMARK(BM_SeekNextFrame)->Unit(benchmark::kMicrosecond);

// The size of the sample match's replay, as counters.
void BM_SampleReplaySize(benchmark::State &state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(SampleReplay().size());
    }
    state.counters["bytes"] = static_cast<double>(SampleReplay().size());
    state.counters["bytes_per_frame"] = static_cast<double>(SampleReplay().size()) / kSampleFrames;
}
BENCHMARK(BM_SampleReplaySize)->Iterations(1);

} // namespace

} // namespace formicor::bench
