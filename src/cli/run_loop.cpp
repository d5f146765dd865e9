/*
 * Runs one contest and tells it through a RunReport, as either a fresh match or a fork continued
 * from a recorded frame. Run owns the Match, loads a plug-in file into each slot, and reports
 * Begin and any load faults. It then either ends at once under strict or stop-on-fault rules, or
 * plays frames one by one. Each frame reports disqualifications, faults, optional recording,
 * standings, and FrameDone, keeping the totals of the last completed frame for the standings and
 * for the decided test. Ended is reported on every path through Go.
 */
#include "run_loop.h"

#include "fork_start.h"

#include "core/frame.h"
#include "core/host/call_site.h"
#include "core/match.h"
#include "core/world/arena.h"
#include "core/world/arena_generation.h"
#include "replay/arena_recorder.h"
#include "replay/arena_snapshot.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace formicor::cli {

namespace {

class Run : public EventLogListener {
  public:
    Run(const RunOptions &options, RunReport &report, uint64_t seed, const ForkStart *fork)
        : options_(options), report_(report), seed_(seed), match_(seed), arena_(match_.World),
          fork_(fork) {}
    // Detaches the log listener so the arena cannot call back into a destroyed Run.
    ~Run() override { arena_.Log.SetListener(nullptr); }
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    void Go() {
        Message("seed " + std::to_string(seed_));
        if (fork_ != nullptr) {
            try {
                // A FormatError from the recording ends the run as ForkRefused before any plug-in
                // loads and before Begin is reported.
                start_ = ForkStartFrame(fork_->reader, fork_->frame, options_.plugins, Folder(),
                                        options_.disqualifyOnFault);
            } catch (const FormatError &error) {
                Message(std::string("cannot go on from frame ") + std::to_string(fork_->frame) +
                        ": " + error.what());
                report_.Ended(RunEnd::ForkRefused);
                return;
            }
            NameSlots(match_.Slots, Recorded().Slots);
        }
        const std::vector<PluginEntry> entries = LoadPlugins();
        report_.Begin(seed_, entries);
        for (const std::string &fault : loadFaults_) {
            report_.Fault(0, fault);
        }
        // A file that faulted while loading was unloaded, so it also counts as not loaded here.
        const bool loadFailed = std::any_of(entries.begin(), entries.end(),
                                            [](const PluginEntry &entry) { return !entry.loaded; });
        RunEnd end = RunEnd::Completed;
        // Strict takes priority over stopOnFault, so a failed load reports LoadFailed even if a
        // load fault also happened.
        if (options_.strict && loadFailed) {
            Message("a plug-in file failed to load; --strict ends the run before any frame");
            end = RunEnd::LoadFailed;
        } else if (options_.stopOnFault && !loadFaults_.empty()) {
            end = RunEnd::StoppedOnFault;
        } else {
            end = RunFrames(entries);
        }
        report_.Ended(end);
    }

    // Lines are tagged with the arena's step count; the listener is set only when logging is on.
    void LineAppended(const std::string &line) override { report_.LogLine(arena_.StepCount, line); }
    void Cleared() override {}

  private:
    // The slot logic of Load, except that a fault inside AIInfo only costs
    // its own file: its slot is emptied and the next file is tried.
    std::vector<PluginEntry> LoadPlugins() {
        // If the current directory cannot be read, paths are resolved against the relative ".".
        std::error_code error;
        std::filesystem::path folder = std::filesystem::current_path(error);
        if (error) {
            folder = ".";
        }
        const std::vector<std::string> &files = options_.plugins;
        TAISlots &slots = match_.Slots;
        // Files beyond the number of slots are ignored after this one message.
        if (files.size() > slots.size()) {
            Message(std::to_string(files.size()) + " plug-in files given; only the first " +
                    std::to_string(slots.size()) + " are used");
        }
        std::vector<PluginEntry> entries;
        for (size_t team = 0; team < std::min(files.size(), slots.size()); ++team) {
            TAISlot &slot = slots[team];
            MarkLoadingSlot(static_cast<TeamId>(team));
            const LoadResult result = LoadAI(slot, folder, files[team]);
            // A plain failure leaves the slot empty and is only reported, with its line breaks
            // kept; a fault also empties the slot and is saved in loadFaults_ for Go, for the
            // recording header and for stopOnFault.
            if (result.Outcome == LoadOutcome::Failed) {
                Message(result.Message, true);
            } else if (result.Outcome == LoadOutcome::Faulted) {
                UnloadAI(slot);
                loadFaults_.push_back(result.Message);
                Message("plug-in fault while loading: " + result.Message);
            }
            // loaded is read from the slot after any UnloadAI, so a faulted file is listed as not
            // loaded.
            entries.push_back({static_cast<TeamId>(team), files[team], slot.IsLoaded(),
                               arena_.TeamName(static_cast<TeamId>(team)), result.Reason});
        }
        return entries;
    }

    RunEnd RunFrames(const std::vector<PluginEntry> &entries) {
        if (options_.log) {
            arena_.Log.SetListener(this);
        }
        // 64 bits: the last frame may be the largest 32-bit number.
        int64_t first = 1;
        // A fork resumes from the recorded world and totals; a fork at frame 300 runs frames 301
        // to options_.frames.
        if (fork_ != nullptr) {
            ApplyWorld(arena_, start_.World);
            lastTotals_ = start_.Info.Totals;
            lastStatistics_ = start_.Info.Statistics;
            first = int64_t{start_.Info.Frame} + 1;
            ReportChangedLibraries();
        } else {
            GenerateNew(arena_);
        }
        StartRecording(entries);
        // A 64-bit counter lets the loop stop at the largest int32 value; a 32-bit counter would
        // overflow on the final increment.
        for (int64_t frame = first; frame <= options_.frames; ++frame) {
            if (!Frame(static_cast<int32_t>(frame))) {
                // Frame returns false only on a fault with stopOnFault or on a decided contest;
                // decided_ tells the two apart.
                return decided_ ? RunEnd::Completed : RunEnd::StoppedOnFault;
            }
        }
        return RunEnd::Completed;
    }

    // One frame and what is due after it; false when the run ends here.
    bool Frame(int32_t frame) {
        const FrameReport report = RunFrame(
            arena_, options_.disqualifyOnFault ? FaultRule::Disqualify : FaultRule::EndFrame);
        // Under the Disqualify rule a faulting plug-in is reported in Disqualified; this only
        // checks report.Faulted().
        const bool stop = report.Faulted() && options_.stopOnFault;
        std::optional<std::string> faultText;
        for (const Disqualification &out : report.Disqualified) {
            Message("plug-in fault: " + out.Fault);
            report_.Fault(frame, out.Fault);
            // Kept so every later set of standings shows why the team is out.
            faults_[out.Team] = out.Fault;
            Message(arena_.TeamName(out.Team) + " (team " + std::to_string(out.Team) +
                    ") is disqualified at frame " + std::to_string(frame));
        }
        if (!report.Disqualified.empty()) {
            // The recorded fault text is the first disqualification's, unless the frame itself
            // faulted, in which case that fault replaces it.
            faultText = report.Disqualified.front().Fault;
        }
        if (report.Faulted()) {
            faultText = report.Fault;
            Message("plug-in fault: " + report.Fault);
            report_.Fault(frame, report.Fault);
        } else {
            // Totals are kept only from frames that did not fault, so standings after a faulted
            // frame show the last completed one.
            lastTotals_ = report.ColonyTotals;
            lastStatistics_ = arena_.Statistics;
        }
        if (recorder_) {
            report_.FrameRecorded(frame, recorder_->Encode(arena_, report.Food,
                                                           {lastTotals_, lastStatistics_},
                                                           std::move(faultText)));
            recorder_->LogCleared();
        }
        // Every line has been told already; the run keeps none.
        arena_.Log.Clear();
        const bool due =
            frame == options_.frames || (options_.every > 0 && frame % options_.every == 0) || stop;
        if (options_.disqualifyOnFault) {
            // With disqualifyOnFault, a tally is sent after every frame, separate from the due
            // standings.
            report_.Tally(frame, Standings());
        }
        // Never decided on the last frame itself: there the ordinary due standings end the run.
        decided_ = options_.stopWhenDecided && frame < options_.frames && Decided();
        if (decided_) {
            Message("the places cannot change after frame " + std::to_string(frame) +
                    "; --stop-when-decided ends the run here");
            report_.FinalStandings(frame, Standings());
        } else if (due) {
            report_.Standings(frame, Standings());
        }
        // FrameDone comes last so that, with a StreamedReport, its commit makes the whole frame's
        // messages visible together.
        report_.FrameDone(frame, report.AntSteps);
        return !stop && !decided_;
    }

    // Whether no colony's place can change any more: of two or more colonies
    // at most one is neither disqualified nor without ants and eggs (a colony
    // with nothing left never comes back), and no two colonies disqualified
    // at the same frame both still have some (their counts would decide).
    bool Decided() const {
        int colonies = 0;
        int contending = 0;
        for (TeamId team = 0; team < kTeamCount; ++team) {
            if (!arena_.Colonies()[team].IsLoaded()) {
                continue;
            }
            ++colonies;
            const int32_t out = arena_.DisqualifiedAt[team];
            // A colony with no count still counts toward colonies but neither contends nor blocks.
            if (lastTotals_[team].Count <= 0) {
                continue;
            }
            if (out == 0) {
                ++contending;
                continue;
            }
            // Only earlier teams are compared, so each pair is checked once; two disqualified at
            // the same frame with ants both left keeps the contest open.
            for (TeamId other = 0; other < team; ++other) {
                if (arena_.DisqualifiedAt[other] == out && lastTotals_[other].Count > 0) {
                    return false;
                }
            }
        }
        // Example: three loaded colonies, one undisqualified with ants, one empty, one
        // disqualified alone with ants gives colonies 3 and contending 1, so the contest is
        // decided.
        return colonies >= 2 && contending <= 1;
    }

    std::vector<ColonyStanding> Standings() const {
        std::vector<ColonyStanding> standings;
        for (TeamId team = 0; team < kTeamCount; ++team) {
            if (arena_.Colonies()[team].IsLoaded()) {
                // Counts come from lastTotals_, which a faulted frame leaves unchanged.
                standings.push_back({team, arena_.TeamName(team), lastTotals_[team].Count,
                                     lastTotals_[team].EnergySum, lastStatistics_[team],
                                     arena_.DisqualifiedAt[team], faults_[team]});
            }
        }
        return standings;
    }

    // The recording starts with the arena the frames start from.
    void StartRecording(const std::vector<PluginEntry> &plugins) {
        if (!options_.record) {
            return;
        }
        // Files are placed by team index, leaving slots with no entry empty.
        std::array<std::string, kSlotCount> files;
        for (const PluginEntry &plugin : plugins) {
            files[static_cast<size_t>(plugin.team)] = plugin.file;
        }
        replay::ReplayHeader header = replay::HeaderForSlots(arena_, seed_, files, Folder());
        // The header's plug-in list is rebuilt from the entries so that it includes files that
        // failed to load.
        header.Plugins.clear();
        for (const PluginEntry &plugin : plugins) {
            header.Plugins.push_back({plugin.team, plugin.file, plugin.loaded, plugin.name});
        }
        header.LoadFaults = loadFaults_;
        report_.RecordingBegun(header);
        recorder_.emplace(std::move(header));
        // The first record is the starting arena at the current step count, with the fork's food
        // or 0; PlayReplay skips this record for that reason.
        report_.FrameRecorded(arena_.StepCount,
                              recorder_->Encode(arena_, fork_ ? start_.Info.Food : 0,
                                                {lastTotals_, lastStatistics_}, std::nullopt));
        recorder_->LogCleared();
    }

    // A fork may run new versions of the recorded libraries: each slot whose
    // library differs from the recorded one, and each recorded colony the
    // fork leaves without a library, is named on standard error.
    void ReportChangedLibraries() {
        const TAISlots &slots = arena_.Colonies();
        // First pass: recorded colonies left without a library; second pass: each slot given a
        // file.
        for (size_t team = 0; team < slots.size(); ++team) {
            const SlotIdentity &played = Recorded().Slots[team];
            if (played.Loaded && !slots[team].IsLoaded()) {
                Message("slot " + std::to_string(team) + ": the recorded " + played.Name + " (" +
                        played.File + ") has no library in the fork; its ants and eggs stay on " +
                        "the field without a colony to drive them");
            }
        }
        for (size_t team = 0; team < std::min(options_.plugins.size(), slots.size()); ++team) {
            if (!slots[team].IsLoaded()) {
                continue;
            }
            const SlotIdentity &recorded = Recorded().Slots[team];
            const std::string &file = options_.plugins[team];
            // A file that cannot be read gives no digest and is shown as unreadable.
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

    // Valid only when fork_ is set; every caller is on a fork path.
    const replay::ReplayHeader &Recorded() const { return fork_->reader.Header(); }

    static std::filesystem::path Folder() {
        std::error_code error;
        std::filesystem::path folder = std::filesystem::current_path(error);
        return error ? std::filesystem::path(".") : folder;
    }

    // Texts from plug-ins are shown with their control characters escaped;
    // a loading message keeps the line breaks it is built of.
    void Message(const std::string &text, bool keepLineBreaks = false) {
        report_.Message(text, keepLineBreaks);
    }

    const RunOptions &options_;
    RunReport &report_;
    uint64_t seed_;
    // Declared before arena_ so that it is constructed first; arena_ is bound to match_.World in
    // the initializer list.
    Match match_;
    Arena &arena_;
    // Null for a fresh run; it selects the fork paths in Go and RunFrames.
    const ForkStart *fork_;
    // A fork's first frame, with the memories.
    replay::ReplayFrame start_;
    std::optional<replay::ArenaRecorder> recorder_;
    // Faults raised while loading, reported as frame 0 and stored in the recording header.
    std::vector<std::string> loadFaults_;
    // --stop-when-decided ended the run after the last frame.
    bool decided_ = false;
    // The fault that disqualified each team, with --disqualify-on-fault.
    std::array<std::string, kTeamCount> faults_;
    // The totals of the last frame that completed; a faulted frame has none.
    TColonyTotals lastTotals_{};
    TColonyStatistics lastStatistics_{};
};

} // namespace

// Builds a Run on the heap and plays it to the end, so every outcome reaches report, including the
// Ended message.
void RunContest(const RunOptions &options, RunReport &report, uint64_t seed,
                const ForkStart *fork) {
    static Run *run = nullptr; // never deleted: see above
    run = new Run(options, report, seed, fork);
    run->Go();
}

} // namespace formicor::cli
