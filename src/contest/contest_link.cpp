/*
 * Connects the window's controller to a match process: commands are encoded and sent, and replies
 * are read back and handed on until one closes the command. Ask sends and then awaits; Await can
 * also collect the replies to a command sent earlier with Tell. When a reply cannot be decoded or
 * the match misses its time bound, the process is killed and the reason is kept in damaged_,
 * noAnswer_ and noAnswerMs_ for EndText to describe. Destruction asks a match still running to
 * quit and waits for it.
 */
#include "contest_link.h"

#include "core/host/fault_guard.h"
#include "match/progress_watch.h"
#include "replay/byte_stream.h"

#include <chrono>

namespace formicor {

namespace {

// How long a closing match may take for its colonies' shutdown code.
constexpr int kQuitWaitMs = 2000;

} // namespace

std::unique_ptr<ContestLink> ContestLink::Start(std::string &error) {
    std::unique_ptr<match::MatchProcess> process =
        match::MatchProcess::Start(match::MatchProgramBeside("formicor-match"), error);
    if (!process) {
        return nullptr;
    }
    // The window waits for every frame before it asks for the next one.
    process->SetLookInterval(std::chrono::microseconds(100));
    return std::unique_ptr<ContestLink>(new ContestLink(std::move(process)));
}

ContestLink::ContestLink(std::unique_ptr<match::MatchProcess> process)
    : process_(std::move(process)) {}

ContestLink::~ContestLink() {
    // Only a match still running is asked to quit, and then given kQuitWaitMs to end.
    if (!process_->Ended() && Tell({ContestCommandKind::Quit})) {
        process_->Reap(kQuitWaitMs);
    }
}

bool ContestLink::Tell(const ContestCommand &command) {
    return process_->Send(EncodeContestCommand(command));
}

bool ContestLink::Ask(const ContestCommand &command,
                      const std::function<void(const ContestReply &)> &take) {
    if (!Tell(command)) {
        process_->Reap(kQuitWaitMs);
        return false;
    }
    return Await(take);
}

bool ContestLink::Await(const std::function<void(const ContestReply &)> &take) {
    // The watch times the wait against the call and load limits; each decoded message that does
    // not close the command is reported to it with Told.
    match::ProgressWatch watch(process_->Page(), {CallTimeLimit(), LoadTimeLimit()});
    for (;;) {
        std::optional<std::vector<uint8_t>> message = process_->Next(100);
        if (message) {
            try {
                const ContestReply reply = DecodeContestReply(*message);
                take(reply);
                if (reply.Closes()) {
                    return true;
                }
            } catch (const FormatError &error) {
                damaged_ = error.what();
                process_->Kill();
                return false;
            }
            watch.Told();
            continue;
        }
        // Messages that came are taken before the process is checked for damage, an end or a
        // missed bound, so nothing it told before stopping is lost.
        if (process_->Damaged()) {
            damaged_ = "its messages make no sense";
            process_->Kill();
            return false;
        }
        if (process_->Ended()) {
            return false;
        }
        if (watch.Overdue()) {
            noAnswer_ = true;
            // The bound that was missed is kept for EndText to report.
            noAnswerMs_ = watch.BoundMs();
            process_->Kill();
            return false;
        }
    }
}

void ContestLink::Reject(const std::string &why) {
    damaged_ = why;
    process_->Kill();
}

std::string ContestLink::EndText(const match::TeamLabel &label) {
    match::MatchEndSeen seen;
    seen.process = process_->Reap(kQuitWaitMs);
    seen.damaged = damaged_;
    seen.noAnswer = noAnswer_;
    seen.noAnswerMs = noAnswerMs_;
    return DescribeMatchEnd(seen, process_->Page(), label);
}

} // namespace formicor
