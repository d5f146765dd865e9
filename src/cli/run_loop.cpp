#include "run_loop.h"

#include "arena.h"
#include "arena_generation.h"
#include "arena_recorder.h"
#include "arena_snapshot.h"
#include "display_text.h"
#include "frame.h"
#include "message_sink.h"
#include "plugin_fault.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace formicor::cli {

namespace {

class Run : public MessageSink, public EventLogListener {
  public:
    Run(const RunOptions &options, RunStreams streams, uint64_t seed, const ForkStart *fork)
        : options_(options), streams_(streams), arena_(seed), fork_(fork) {
        summary_.seed = seed;
    }
    ~Run() override { arena_.Log.SetListener(nullptr); }
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    RunSummary Go() {
        Message("seed " + std::to_string(summary_.seed));
        const auto started = std::chrono::steady_clock::now();
        if (fork_ != nullptr) {
            NameSlots(arena_, fork_->header.Slots);
        }
        const std::vector<PluginEntry> plugins = LoadPlugins();
        streams_.output.Begin(summary_.seed, plugins);
        for (const std::string &fault : loadFaults_) {
            streams_.output.Fault(0, fault);
        }
        if (options_.log) {
            arena_.Log.SetListener(this);
        }
        int32_t first = 1;
        if (fork_ != nullptr) {
            ApplyWorld(arena_, fork_->frame.World);
            lastTotals_ = fork_->frame.Info.Totals;
            first = fork_->frame.Info.Frame + 1;
            ReportChangedLibraries();
        } else {
            GenerateNew(arena_);
        }
        StartRecording(plugins);
        for (int32_t frame = first; frame <= options_.frames; ++frame) {
            Frame(frame);
        }
        streams_.progress.Hide();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
        summary_.seconds = elapsed.count();
        summary_.frames = options_.frames - first + 1;
        if (recorder_ && !recorder_->Writer().Save(*options_.record, summary_.recordError)) {
            Message(summary_.recordError);
        }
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
        summary_.antSteps += std::count_if(arena_.AntGrid.begin(), arena_.AntGrid.end(),
                                           [](const auto &ant) { return ant != nullptr; });
        FrameReport report;
        std::optional<std::string> faultText;
        try {
            RunFrame(arena_, report);
            lastTotals_ = report.ColonyTotals;
        } catch (const PluginFault &fault) {
            ++summary_.faults;
            faultText = fault.what();
            Message(std::string("plug-in fault: ") + fault.what());
            BeforeOutput();
            streams_.output.Fault(frame, fault.what());
        }
        if (recorder_) {
            recorder_->Record(arena_, report.Food, lastTotals_, std::move(faultText));
            recorder_->LogCleared();
        }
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
                                     lastTotals_[team].EnergySum});
            }
        }
        return standings;
    }

    // The recording starts with the arena the frames start from.
    void StartRecording(const std::vector<PluginEntry> &plugins) {
        if (!options_.record) {
            return;
        }
        std::array<std::string, kSlotCount> files;
        for (const PluginEntry &plugin : plugins) {
            files[static_cast<size_t>(plugin.team)] = plugin.file;
        }
        replay::ReplayHeader header =
            replay::HeaderForSlots(arena_, summary_.seed, files, Folder());
        header.Plugins.clear();
        for (const PluginEntry &plugin : plugins) {
            header.Plugins.push_back({plugin.team, plugin.file, plugin.loaded, plugin.name});
        }
        header.LoadFaults = loadFaults_;
        recorder_.emplace(std::move(header));
        recorder_->Record(arena_, fork_ ? fork_->frame.Info.Food : 0, lastTotals_, std::nullopt);
        recorder_->LogCleared();
    }

    // A fork may run new versions of the recorded libraries: each slot whose
    // library differs from the recorded one is named on standard error.
    void ReportChangedLibraries() {
        for (size_t team = 0; team < std::min(options_.plugins.size(), arena_.AISlots.size());
             ++team) {
            if (!arena_.AISlots[team].IsLoaded()) {
                continue;
            }
            const SlotIdentity &recorded = fork_->header.Slots[team];
            const std::string &file = options_.plugins[team];
            const std::optional<Sha256Digest> digest = Sha256OfFile(Folder() / file);
            if (!recorded.Loaded) {
                Message("slot " + std::to_string(team) + ": " + file +
                        " takes a slot that was empty in the recording");
            } else if (!digest || *digest != recorded.Digest) {
                Message("slot " + std::to_string(team) + ": " + file + " (SHA-256 " +
                        (digest ? HexDigest(*digest) : std::string("unreadable")) +
                        ") differs from the recorded " + recorded.File + " (SHA-256 " +
                        HexDigest(recorded.Digest) + ")");
            }
        }
    }

    static std::filesystem::path Folder() {
        std::error_code error;
        std::filesystem::path folder = std::filesystem::current_path(error);
        return error ? std::filesystem::path(".") : folder;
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
    const ForkStart *fork_;
    std::optional<replay::ArenaRecorder> recorder_;
    RunSummary summary_;
    std::vector<std::string> loadFaults_;
    // The totals of the last frame that completed; a faulted frame has none.
    TColonyTotals lastTotals_{};
};

} // namespace

RunSummary RunContest(const RunOptions &options, RunStreams streams, const ForkStart *fork) {
    const uint64_t seed = fork != nullptr ? fork->header.Seed : options.seed.value_or(ClockSeed());
    Run run(options, streams, seed, fork);
    return run.Go();
}

} // namespace formicor::cli
