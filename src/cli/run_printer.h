#pragma once

#include "progress_line.h"
#include "run_options.h"
#include "run_report.h"

#include "replay/replay_writer.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

namespace formicor::cli {

// What a run amounted to, for the closing line and the exit status.
struct RunSummary {
    RunEnd end = RunEnd::Completed;
    uint64_t seed = 0;
    int32_t frames = 0;
    int32_t faults = 0;
    // The ant steps of all frames, as their reports count them.
    int64_t antSteps = 0;
    double seconds = 0;
    // Set when the recording could not be written.
    std::string recordError;
    // Set when the results could not be written.
    std::string outputError;
};

// Prints a run as it is told: the output to standard output, messages (and
// a progress line on a terminal) to standard error, the recording kept in
// memory and written at the end.
class RunPrinter : public RunReport {
  public:
    // output writes to results.
    RunPrinter(const RunOptions &options, RunOutput &output, std::FILE *results,
               std::FILE *messages, ProgressLine &progress, bool outputOnTerminal);

    void Begin(uint64_t seed, const std::vector<PluginEntry> &plugins) override;
    void LogLine(int32_t frame, std::string_view line) override;
    void Standings(int32_t frame, const std::vector<ColonyStanding> &colonies) override;
    void Tally(int32_t frame, const std::vector<ColonyStanding> &colonies) override;
    void FinalStandings(int32_t frame, const std::vector<ColonyStanding> &colonies) override;
    void Fault(int32_t frame, std::string_view message) override;
    void Message(std::string_view text, bool keepLineBreaks) override;
    void FrameDone(int32_t frame, int64_t antSteps) override;
    void RecordingBegun(const replay::ReplayHeader &header) override;
    void FrameRecorded(int32_t frame, std::span<const uint8_t> record) override;
    void Ended(RunEnd end) override;

    bool HasEnded() const { return ended_; }
    // The results could not be written (a full disk, a closed pipe).
    bool OutputFailed() const { return outputFailure_ != 0; }
    // A team as reports name it: its colony's name once the plug-ins are
    // loaded, before that the file given for it.
    std::string TeamLabel(int32_t team, const std::vector<std::string> &files) const;
    // The frame done last; 0 before the first.
    int32_t LastFrame() const { return lastFrame_; }
    // The match process ended in a call of team's colony at frame:
    // disqualifies it and prints the standings as they stood after the last
    // frame tallied (zeros before the first) as the run's final ones.
    void DisqualifyAtEnd(int32_t team, int32_t frame, const std::string &fault);
    // Writes the recording, if one was asked for, flushes the results and
    // sums the run up.
    RunSummary Finish();

  private:
    void BeforeOutput();
    // Keeps the system's reason for the first failed write of the results.
    void AfterOutput();

    const RunOptions &options_;
    RunOutput &output_;
    std::FILE *results_;
    std::FILE *messages_;
    ProgressLine &progress_;
    bool outputOnTerminal_;
    std::chrono::steady_clock::time_point started_;
    std::optional<replay::ReplayWriter> recording_;
    RunSummary summary_;
    std::vector<PluginEntry> plugins_;
    std::vector<ColonyStanding> tally_;
    int32_t lastFrame_ = 0;
    bool ended_ = false;
    int outputFailure_ = 0;
};

} // namespace formicor::cli
