#include "cli/progress_line.h"
#include "cli/run_loop.h"
#include "cli/run_output.h"
#include "cli/run_printer.h"
#include "cli/supervised_run.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <string>

// The sample match (the four samples, seed 1, 3000 frames) run as the runner
// runs it: with the colonies in the runner's own process, and in a match
// process it supervises, in its sandbox and without it (--no-sandbox). The
// figure is CPU time, the match process's included, so that the costs stand
// side by side. (The sandboxed match's trial process is not its child to
// reap, so the few library trials it makes are left out of that figure.)
namespace formicor::bench {

namespace {

constexpr int32_t kFrames = 3000;

double Seconds(const timeval &time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
}

// CPU time of this process and of its children that have ended.
double ProcessTreeSeconds() {
    rusage self{};
    rusage children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    return Seconds(self.ru_utime) + Seconds(self.ru_stime) + Seconds(children.ru_utime) +
           Seconds(children.ru_stime);
}

cli::RunOptions SampleMatch() {
    cli::RunOptions options;
    options.frames = kFrames;
    options.seed = 1;
    for (const char *sample : {"castes", "gatherer", "raider", "trail_maker"}) {
        options.plugins.push_back(std::string(FORMICOR_SAMPLE_COLONY_DIR) + "/" + sample + ".so");
    }
    return options;
}

template <typename RunIt>
void TimeSampleMatch(benchmark::State &state, RunIt run, bool sandbox = true) {
    cli::RunOptions options = SampleMatch();
    options.noSandbox = !sandbox;
    std::FILE *nowhere = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        const auto output = cli::MakeTextOutput(nowhere, kFrames);
        cli::ProgressLine progress(nowhere, false, kFrames);
        cli::RunPrinter printer(options, *output, nowhere, nowhere, progress, false);
        const double before = ProcessTreeSeconds();
        run(options, printer);
        state.SetIterationTime(ProcessTreeSeconds() - before);
        if (printer.Finish().end != cli::RunEnd::Completed) {
            state.SkipWithError("the sample match did not complete");
        }
    }
    std::fclose(nowhere);
}

void BM_SampleMatchInProcess(benchmark::State &state) {
    TimeSampleMatch(state, [](const cli::RunOptions &options, cli::RunPrinter &printer) {
        cli::RunContest(options, printer, *options.seed);
    });
}
BENCHMARK(BM_SampleMatchInProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SampleMatchSupervised(benchmark::State &state) {
    TimeSampleMatch(state, [](const cli::RunOptions &options, cli::RunPrinter &printer) {
        cli::RunSupervised(options, *options.seed, printer);
    });
}
BENCHMARK(BM_SampleMatchSupervised)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SampleMatchSupervisedWithoutSandbox(benchmark::State &state) {
    TimeSampleMatch(
        state,
        [](const cli::RunOptions &options, cli::RunPrinter &printer) {
            cli::RunSupervised(options, *options.seed, printer);
        },
        false);
}
BENCHMARK(BM_SampleMatchSupervisedWithoutSandbox)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

} // namespace formicor::bench
