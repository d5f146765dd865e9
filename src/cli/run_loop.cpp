#include "run_loop.h"

#include "arena.h"
#include "arena_generation.h"
#include "display_text.h"
#include "frame.h"
#include "message_sink.h"
#include "plugin_fault.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace formicor::cli {

namespace {

class Run : public MessageSink, public EventLogListener {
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
        streams_.output.Begin(summary_.seed, LoadPlugins());
        for (const std::string &fault : loadFaults_) {
            streams_.output.Fault(0, fault);
        }
        if (options_.log) {
            arena_.Log.SetListener(this);
        }
        GenerateNew(arena_);
        for (int32_t frame = 1; frame <= options_.frames; ++frame) {
            Frame(frame);
        }
        streams_.progress.Hide();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
        summary_.seconds = elapsed.count();
        summary_.frames = options_.frames;
        return summary_;
    }

    // Loading messages, printed as the window would show them in a box.
    void ShowMessage(const std::string &text) override { Message(text); }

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
            try {
                LoadAI(slot, folder, files[team], *this);
            } catch (const PluginFault &fault) {
                UnloadAI(slot);
                loadFaults_.push_back(fault.what());
                Message(std::string("plug-in fault while loading: ") + fault.what());
            }
            entries.push_back({static_cast<int>(team), files[team], slot.IsLoaded(),
                               arena_.TeamName(static_cast<TeamId>(team))});
        }
        return entries;
    }

    void Frame(int32_t frame) {
        FrameReport report;
        try {
            RunFrame(arena_, report);
            lastTotals_ = report.ColonyTotals;
            lastStatistics_ = arena_.Statistics;
        } catch (const PluginFault &fault) {
            ++summary_.faults;
            Message(std::string("plug-in fault: ") + fault.what());
            BeforeOutput();
            streams_.output.Fault(frame, fault.what());
        }
        summary_.antSteps += report.AntSteps;
        // Every line has been written already; the runner keeps none.
        arena_.Log.Clear();
        const bool due =
            frame == options_.frames || (options_.every > 0 && frame % options_.every == 0);
        if (due) {
            BeforeOutput();
            streams_.output.Standings(frame, Standings());
        }
        streams_.progress.Update(frame);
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

    void Message(const std::string &text) {
        streams_.progress.Hide();
        std::fprintf(streams_.messages, "formicor-run: %s\n", DisplayText(text).c_str());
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
    Run run(options, streams, options.seed.value_or(ClockSeed()));
    return run.Go();
}

} // namespace formicor::cli
