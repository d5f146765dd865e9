// formicor-window-bench: frames a second of the real window at its fastest
// speed, under Qt's offscreen platform, with the sample colonies once (four
// colonies) and three times over (twelve), with and without the statistics
// window open, and with twelve colonies in a window whose field is hidden (the
// field is not drawn). Each frame applies the match's record to the window's
// arena, rebuilds the colony panel and the inspector, records the history and
// repaints the field. window_cpu_ms is the window process's CPU time a frame
// (the match process plays the same frames in every case).
#include "app/arena_window.h"
#include "app/field_view.h"
#include "app/message_boxes.h"
#include "contest/contest_controller.h"
#include "core/world/arena.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace formicor::bench {

namespace {

constexpr int kWarmUpFrames = 300;
constexpr int kFramesPerIteration = 100;

class PrintedMessages : public MessageBoxes {
  public:
    void Show(QWidget &, MessageKind, const QString &text) override {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    QString AskSaveFileName(QWidget &, const QString &) override { return {}; }
};

std::vector<std::string> SampleFiles(int copies) {
    std::vector<std::string> files;
    for (int copy = 0; copy < copies; ++copy) {
        for (const char *sample : {"castes", "gatherer", "raider", "trail_maker"}) {
            files.push_back(std::string(FORMICOR_SAMPLE_COLONY_DIR) + "/" + sample + ".so");
        }
    }
    return files;
}

// Lets the event loop run the window's frames until the frame counter
// reaches target.
void RunUntil(const TfrmArena &window, int32_t target) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (window.CurrentArena().StepCount >= target || !window.tmrFrames->isActive()) {
            loop.quit();
        }
    });
    poll.start(0);
    loop.exec();
}

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_WindowFastest(benchmark::State &state) {
    const int copies = static_cast<int>(state.range(0));
    const bool statistics = state.range(1) != 0;
    const bool drawn = state.range(2) != 0;
    PrintedMessages boxes;
    TfrmArena window(FORMICOR_SAMPLE_COLONY_DIR, boxes);
    window.show();
    if (!drawn) {
        window.pbxField->hide();
    }
    window.StartContest(1, SampleFiles(copies));
    if (statistics) {
        window.ShowStatistics();
    }
    while (window.Contest().Speed().Rate() != 0) {
        window.Contest().Faster();
    }
    RunUntil(window, kWarmUpFrames);
    int64_t frames = 0;
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) {
        const int32_t start = window.CurrentArena().StepCount;
        RunUntil(window, start + kFramesPerIteration);
        frames += window.CurrentArena().StepCount - start;
    }
    const double cpuSeconds = ProcessCpuSeconds() - cpuStart;
    if (!window.tmrFrames->isActive()) {
        state.SkipWithError("the frame timer stopped");
    }
    int ants = 0;
    window.CurrentArena().ForEachAnt([&](const TAnt &) { ++ants; });
    state.SetItemsProcessed(frames);
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["ants"] = ants;
    state.counters["window_cpu_ms"] =
        benchmark::Counter(frames > 0 ? cpuSeconds * 1e3 / static_cast<double>(frames) : 0);
}
BENCHMARK(BM_WindowFastest)
    ->ArgNames({"colonies_x4", "statistics", "drawn"})
    ->Args({1, 0, 1})
    ->Args({3, 0, 1})
    ->Args({1, 1, 1})
    ->Args({3, 1, 1})
    ->Args({3, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(30);

} // namespace

} // namespace formicor::bench

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
