#include "run_loop.h"

#include "arena.h"
#include "arena_generation.h"
#include "frame.h"
#include "visible_text.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace formicor::cli {

namespace {

class Run : public EventLogListener {
  public:
    Run(const RunOptions &options, RunStreams streams, uint64_t seed)
        : options_(options), streams_(streams), arena_(seed) {
        summary_.seed = seed;
    }
    ~Run() override { arena_.Log.SetListener(nullptr); }
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    RunSummary Go() {
        Message("seed " + std::to_string(summary_.seed));
        const auto started = std::chrono::steady_clock::now();
        const std::vector<PluginEntry> entries = LoadPlugins();
        streams_.output.Begin(summary_.seed, entries);
        for (const std::string &fault : loadFaults_) {
            streams_.output.Fault(0, fault);
        }
        const bool loadFailed = std::any_of(entries.begin(), entries.end(),
                                            [](const PluginEntry &entry) { return !entry.loaded; });
        if (options_.strict && loadFailed) {
            Message("a plug-in file failed to load; --strict ends the run before any frame");
            summary_.end = RunEnd::LoadFailed;
        } else if (options_.stopOnFault && !loadFaults_.empty()) {
            summary_.end = RunEnd::StoppedOnFault;
        } else {
            RunFrames();
        }
        streams_.progress.Hide();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
        summary_.seconds = elapsed.count();
        return summary_;
    }

    void LineAppended(const std::string &line) override {
        BeforeOutput();
        streams_.output.LogLine(arena_.StepCount, line);
    }
    void Cleared() override {}

  private:
    // The slot logic of Load, except that a fault inside AIInfo only costs
    // its own file: its slot is emptied and the next file is tried.
    std::vector<PluginEntry> LoadPlugins() {
        std::error_code error;
        std::filesystem::path folder = std::filesystem::current_path(error);
        if (error) {
            folder = ".";
        }
        const std::vector<std::string> &files = options_.plugins;
        if (files.size() > arena_.AISlots.size()) {
            Message(std::to_string(files.size()) + " plug-in files given; only the first " +
                    std::to_string(arena_.AISlots.size()) + " are used");
        }
        std::vector<PluginEntry> entries;
        for (size_t team = 0; team < std::min(files.size(), arena_.AISlots.size()); ++team) {
            TAISlot &slot = arena_.AISlots[team];
            const LoadResult result = LoadAI(slot, folder, files[team]);
            if (result.Outcome == LoadOutcome::Failed) {
                Message(result.Message, true);
            } else if (result.Outcome == LoadOutcome::Faulted) {
                UnloadAI(slot);
                loadFaults_.push_back(result.Message);
                Message("plug-in fault while loading: " + result.Message);
            }
            entries.push_back({static_cast<int>(team), files[team], slot.IsLoaded(),
                               arena_.TeamName(static_cast<TeamId>(team))});
        }
        return entries;
    }

    void RunFrames() {
        if (options_.log) {
            arena_.Log.SetListener(this);
        }
        GenerateNew(arena_);
        // 64 bits: the last frame may be the largest 32-bit number.
        for (int64_t frame = 1; frame <= options_.frames; ++frame) {
            if (!Frame(static_cast<int32_t>(frame))) {
                summary_.end = RunEnd::StoppedOnFault;
                break;
            }
        }
    }

    // One frame and what is due after it; false when the run ends here.
    bool Frame(int32_t frame) {
        const FrameReport report = RunFrame(arena_);
        summary_.frames = frame;
        const bool stop = report.Faulted() && options_.stopOnFault;
        if (report.Faulted()) {
            ++summary_.faults;
            Message("plug-in fault: " + report.Fault);
            BeforeOutput();
            streams_.output.Fault(frame, report.Fault);
        } else {
            lastTotals_ = report.ColonyTotals;
            lastStatistics_ = arena_.Statistics;
        }
        summary_.antSteps += report.AntSteps;
        // Every line has been written already; the runner keeps none.
        arena_.Log.Clear();
        const bool due =
            frame == options_.frames || (options_.every > 0 && frame % options_.every == 0) || stop;
        if (due) {
            BeforeOutput();
            streams_.output.Standings(frame, Standings());
        }
        streams_.progress.Update(frame);
        return !stop;
    }

    std::vector<ColonyStanding> Standings() const {
        std::vector<ColonyStanding> standings;
        for (TeamId team = 0; team < kTeamCount; ++team) {
            if (arena_.AISlots[team].IsLoaded()) {
                standings.push_back({team, arena_.TeamName(team), lastTotals_[team].Count,
                                     lastTotals_[team].EnergySum, lastStatistics_[team]});
            }
        }
        return standings;
    }

    void BeforeOutput() {
        if (streams_.outputOnTerminal) {
            streams_.progress.Hide();
        }
    }

    // Texts from plug-ins are shown with their control characters escaped;
    // a loading message keeps the line breaks it is built of.
    void Message(const std::string &text, bool keepLineBreaks = false) {
        streams_.progress.Hide();
        const std::string shown = VisibleText(text, keepLineBreaks);
        std::fprintf(streams_.messages, "formicor-run: %s\n", shown.c_str());
        std::fflush(streams_.messages);
    }

    const RunOptions &options_;
    RunStreams streams_;
    Arena arena_;
    RunSummary summary_;
    std::vector<std::string> loadFaults_;
    // The totals of the last frame that completed; a faulted frame has none.
    TColonyTotals lastTotals_{};
    TColonyStatistics lastStatistics_{};
};

} // namespace

RunSummary RunContest(const RunOptions &options, RunStreams streams) {
    static Run *run = nullptr; // never deleted: see above
    run = new Run(options, streams, options.seed.value_or(ClockSeed()));
    return run->Go();
}

} // namespace formicor::cli
