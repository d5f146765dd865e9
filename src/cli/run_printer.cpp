/*
 * Implements RunReport by passing each output call on to a RunOutput that writes to the results
 * stream. Every such call is wrapped: first the terminal's progress line is cleared, and
 * afterwards the first write error on the results is noted. Alongside, it sums up the run in a
 * RunSummary, keeps the plug-in list and the latest tally for a disqualification at the end, and
 * holds the recording in memory. Finish flushes the results, reports any write failure and saves
 * the recording.
 */
#include "run_printer.h"

#include "visible_text.h"

#include <cerrno>
#include <cstring>

namespace formicor::cli {

RunPrinter::RunPrinter(const RunOptions &options, RunOutput &output, std::FILE *results,
                       std::FILE *messages, ProgressLine &progress, bool outputOnTerminal)
    : options_(options), output_(output), results_(results), messages_(messages),
      progress_(progress), outputOnTerminal_(outputOnTerminal),
      started_(std::chrono::steady_clock::now()) {}

// The plug-in list is kept for TeamLabel and for DisqualifyAtEnd's zero standings.
void RunPrinter::Begin(uint64_t seed, const std::vector<PluginEntry> &plugins) {
    summary_.seed = seed;
    plugins_ = plugins;
    output_.Begin(seed, plugins);
    AfterOutput();
}

void RunPrinter::LogLine(int32_t frame, std::string_view line) {
    BeforeOutput();
    output_.LogLine(frame, line);
    AfterOutput();
}

void RunPrinter::Standings(int32_t frame, const std::vector<ColonyStanding> &colonies) {
    BeforeOutput();
    output_.Standings(frame, colonies);
    AfterOutput();
}

void RunPrinter::FinalStandings(int32_t frame, const std::vector<ColonyStanding> &colonies) {
    BeforeOutput();
    output_.FinalStandings(frame, colonies);
    AfterOutput();
}

// Only stored, never printed; it is what DisqualifyAtEnd prints if the match dies in a colony's
// call.
void RunPrinter::Tally(int32_t, const std::vector<ColonyStanding> &colonies) {
    tally_ = colonies;
}

void RunPrinter::DisqualifyAtEnd(int32_t team, int32_t frame, const std::string &fault) {
    // No frame was tallied yet, so every loaded colony gets zero figures to be ranked by.
    if (tally_.empty()) {
        for (const PluginEntry &plugin : plugins_) {
            if (plugin.loaded) {
                tally_.push_back({plugin.team, plugin.name, 0, 0, {}, 0, {}});
            }
        }
    }
    for (ColonyStanding &colony : tally_) {
        // Only a colony's first disqualification is kept; disqualifiedAt 0 means none, so this
        // relies on frame being above 0.
        if (colony.team == team && colony.disqualifiedAt == 0) {
            colony.disqualifiedAt = frame;
            colony.fault = fault;
        }
    }
    BeforeOutput();
    output_.FinalStandings(frame, tally_);
    AfterOutput();
}

void RunPrinter::Fault(int32_t frame, std::string_view message) {
    // Faults told at frame 0, before any frame ran, are printed but not counted in the summary.
    if (frame > 0) {
        ++summary_.faults;
    }
    BeforeOutput();
    output_.Fault(frame, message);
    AfterOutput();
}

// Messages share standard error with the progress line, so it is hidden whether or not the results
// go to a terminal.
void RunPrinter::Message(std::string_view text, bool keepLineBreaks) {
    progress_.Hide();
    const std::string shown = VisibleText(std::string(text), keepLineBreaks);
    std::fprintf(messages_, "formicor-run: %s\n", shown.c_str());
    std::fflush(messages_);
}

// frames counts the frames run, while lastFrame_ is the number of the last one; the two differ
// when the run does not start at frame 1.
void RunPrinter::FrameDone(int32_t frame, int64_t antSteps) {
    ++summary_.frames;
    summary_.antSteps += antSteps;
    lastFrame_ = frame;
    progress_.Update(frame);
}

void RunPrinter::RecordingBegun(const replay::ReplayHeader &header) {
    recording_.emplace(header);
}

// Records told before RecordingBegun are dropped.
void RunPrinter::FrameRecorded(int32_t frame, std::span<const uint8_t> record) {
    if (recording_) {
        recording_->AddRecord(frame, record);
    }
}

void RunPrinter::Ended(RunEnd end) {
    summary_.end = end;
    ended_ = true;
}

// Once Begin has stored the plug-ins, a team's colony name is used; before that, the file at the
// team's index, and past the end of the files, "team N".
std::string RunPrinter::TeamLabel(int32_t team, const std::vector<std::string> &files) const {
    for (const PluginEntry &plugin : plugins_) {
        if (plugin.team == team) {
            return plugin.name;
        }
    }
    const auto index = static_cast<size_t>(team);
    return index < files.size() ? files[index] : "team " + std::to_string(team);
}

RunSummary RunPrinter::Finish() {
    progress_.Hide();
    // Buffered results may only fail on this flush, so the error indicator is checked once more.
    if (std::fflush(results_) != 0) {
        AfterOutput();
    }
    if (OutputFailed()) {
        summary_.outputError = std::string("cannot write the results to standard output: ") +
                               std::strerror(outputFailure_);
        Message(summary_.outputError, false);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started_;
    summary_.seconds = elapsed.count();
    // A recording with no record is not saved; the message that follows tells the user why the
    // asked-for file is missing.
    if (recording_ && !recording_->Empty()) {
        if (!recording_->Save(*options_.record, summary_.recordError)) {
            Message(summary_.recordError, false);
        }
    } else if (options_.record) {
        Message("no frame ran, so " + *options_.record + " was not written", false);
    }
    return summary_;
}

void RunPrinter::AfterOutput() {
    if (outputFailure_ == 0 && std::ferror(results_) != 0) {
        // stdio need not set errno, so EIO stands in for an unknown reason and keeps
        // outputFailure_ nonzero, which is what OutputFailed tests.
        outputFailure_ = errno != 0 ? errno : EIO;
    }
}

// The progress line is cleared only when the results share the terminal; results going to a file
// or a pipe leave it in place.
void RunPrinter::BeforeOutput() {
    if (outputOnTerminal_) {
        progress_.Hide();
    }
}

} // namespace formicor::cli
