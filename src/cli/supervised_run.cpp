/*
 * Runs a contest in a separate match process and relays what it sends to the RunPrinter.
 * RunSupervised starts the process and sends it the start command. Supervision::Follow then
 * decodes each message into printer calls, while a ProgressWatch over the shared page checks that
 * the match keeps answering. Conclude runs even when the command could not be sent; it reaps the
 * process and, when the run was not told to its end, says why. Under --disqualify-on-fault it
 * turns a match that died in a colony's ExecAI call into that colony's disqualification.
 */
#include "supervised_run.h"

#include "match_messages.h"

#include "core/host/call_site.h"
#include "core/world/teams.h"
#include "match/match_end.h"
#include "match/match_process.h"
#include "match/progress_watch.h"
#include "replay/byte_stream.h"

#include <algorithm>
#include <chrono>
#include <string>

namespace formicor::cli {

namespace {

class Supervision {
  public:
    // The watch reads the page shared with the match, bounded by the call and load time limits.
    Supervision(const RunOptions &options, RunPrinter &printer, match::MatchProcess &match)
        : options_(options), printer_(printer), match_(match),
          watch_(match.Page(), {options.callTimeout, options.loadTimeout}) {}

    // Until the run is told to its end, the match ends, it stops answering
    // or the output fails.
    void Follow() {
        while (!printer_.HasEnded() && !printer_.OutputFailed()) {
            // A wait that brings no message falls through to the checks below, so a dead or silent
            // match is noticed between messages.
            std::optional<std::vector<uint8_t>> message = match_.Next(100);
            if (message) {
                try {
                    TellReport(*message, printer_);
                } catch (const FormatError &error) {
                    damaged_ = error.what();
                    match_.Kill();
                    return;
                }
                // Each message told tells the watch that the match is still making progress.
                watch_.Told();
                continue;
            }
            if (match_.Damaged()) {
                damaged_ = "its messages make no sense";
                match_.Kill();
                return;
            }
            if (match_.Ended()) {
                return;
            }
            // The bound that was exceeded is kept for the description of the ending.
            if (watch_.Overdue()) {
                noAnswer_ = true;
                noAnswerMs_ = watch_.BoundMs();
                match_.Kill();
                return;
            }
        }
    }

    // Says why the match ended before its time, if it did.
    void Conclude() {
        if (printer_.HasEnded()) {
            match_.Reap(2000);
            return;
        }
        // The results cannot be written, so nothing more is told; the match is killed and reaped
        // without waiting.
        if (printer_.OutputFailed()) {
            match_.Kill();
            match_.Reap(0);
            return;
        }
        // The match said which layer was missing on standard error.
        if (static_cast<match::MatchEnding>(match_.Page().Ending.load(std::memory_order_acquire)) ==
            match::MatchEnding::SandboxRefused) {
            match_.Reap(2000);
            printer_.Ended(RunEnd::SandboxRefused);
            return;
        }
        // Whatever Follow saw is gathered and described, with teams named by TeamLabel, then shown
        // both as a message and as a fault.
        match::MatchEndSeen seen;
        seen.process = match_.Reap(2000);
        seen.noAnswer = noAnswer_;
        seen.noAnswerMs = noAnswerMs_;
        seen.damaged = damaged_;
        const std::string text = DescribeMatchEnd(seen, match_.Page(), [this](int32_t team) {
            return printer_.TeamLabel(team, options_.plugins);
        });
        printer_.Message(text, false);
        const CallSite &site = match_.Page().Site;
        // Clamped so that a call site with no frame yet reports frame 0, which the printer prints
        // but does not count as a fault.
        const int32_t frame = std::max(site.Frame.load(std::memory_order_relaxed), 0);
        printer_.Fault(frame, text);
        const int32_t team = site.Team.load(std::memory_order_relaxed);
        const bool inExecAI =
            site.Call.load(std::memory_order_acquire) == static_cast<int32_t>(PluginCall::ExecAI);
        // A colony that ends the whole match inside its own call is
        // disqualified like one whose fault the guard caught; the others
        // keep the places they held. Anything else ends the run unplayed.
        if (options_.disqualifyOnFault && inExecAI && frame > 0 && team >= 0 && team < kTeamCount) {
            printer_.Message(printer_.TeamLabel(team, options_.plugins) + " (team " +
                                 std::to_string(team) + ") is disqualified at frame " +
                                 std::to_string(frame) +
                                 "; the others are ranked as they stood after frame " +
                                 std::to_string(printer_.LastFrame()),
                             false);
            printer_.DisqualifyAtEnd(team, frame, text);
            // The run counts as completed because the remaining colonies were ranked.
            printer_.Ended(RunEnd::Completed);
            return;
        }
        printer_.Ended(RunEnd::MatchEnded);
    }

  private:
    const RunOptions &options_;
    RunPrinter &printer_;
    match::MatchProcess &match_;
    match::ProgressWatch watch_;
    bool noAnswer_ = false;
    int32_t noAnswerMs_ = 0;
    std::string damaged_;
};

} // namespace

// If the process cannot start, the run ends at once as MatchEnded. A failed Send skips Follow, but
// Conclude still explains the ending.
void RunSupervised(const RunOptions &options, uint64_t seed, RunPrinter &printer) {
    std::string error;
    const std::unique_ptr<match::MatchProcess> match =
        match::MatchProcess::Start(match::MatchProgramBeside("formicor-match"), error);
    if (!match) {
        printer.Message("cannot start the match process: " + error, false);
        printer.Ended(RunEnd::MatchEnded);
        return;
    }
    StartCommand command{options, seed, match->CopiesFolder().string()};
    Supervision supervision(options, printer, *match);
    if (match->Send(EncodeStart(command))) {
        supervision.Follow();
    }
    supervision.Conclude();
}

} // namespace formicor::cli
