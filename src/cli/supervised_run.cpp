#include "supervised_run.h"

#include "match_messages.h"

#include "match/match_end.h"
#include "match/match_process.h"
#include "replay/byte_stream.h"

#include <algorithm>
#include <chrono>
#include <string>

namespace formicor::cli {

namespace {

using Clock = std::chrono::steady_clock;

// How long a match may go without any progress (no plug-in call begun, no
// message told): the call's time limit, then as long again, at least 2 s, for
// the guard to end the call and the program to go on. 0: no bound.
int32_t NoAnswerBound(int32_t callLimitMs) {
    return callLimitMs > 0 ? callLimitMs + std::max(callLimitMs, 2000) : 0;
}

class Supervision {
  public:
    Supervision(const RunOptions &options, RunPrinter &printer, match::MatchProcess &match)
        : options_(options), printer_(printer), match_(match),
          bound_(NoAnswerBound(options.callTimeout)) {}

    // Until the run is told to its end, the match ends, it stops answering
    // or the output fails.
    void Follow() {
        uint64_t calls = match_.Page().Site.Calls.load(std::memory_order_relaxed);
        Clock::time_point progress = Clock::now();
        while (!printer_.HasEnded() && !printer_.OutputFailed()) {
            std::optional<std::vector<uint8_t>> message = match_.Next(100);
            if (message) {
                try {
                    TellReport(*message, printer_);
                } catch (const FormatError &error) {
                    damaged_ = error.what();
                    match_.Kill();
                    return;
                }
                progress = Clock::now();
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
            const uint64_t now = match_.Page().Site.Calls.load(std::memory_order_relaxed);
            if (now != calls) {
                calls = now;
                progress = Clock::now();
            } else if (bound_ > 0 && Clock::now() - progress >= std::chrono::milliseconds(bound_)) {
                noAnswer_ = true;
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
        match::MatchEndSeen seen;
        seen.process = match_.Reap(2000);
        seen.noAnswer = noAnswer_;
        seen.noAnswerMs = bound_;
        seen.damaged = damaged_;
        const std::string text = DescribeMatchEnd(seen, match_.Page(), [this](int32_t team) {
            return printer_.TeamLabel(team, options_.plugins);
        });
        printer_.Message(text, false);
        const CallSite &site = match_.Page().Site;
        printer_.Fault(std::max(site.Frame.load(std::memory_order_relaxed), 0), text);
        printer_.Ended(RunEnd::MatchEnded);
    }

  private:
    const RunOptions &options_;
    RunPrinter &printer_;
    match::MatchProcess &match_;
    int32_t bound_;
    bool noAnswer_ = false;
    std::string damaged_;
};

} // namespace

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
