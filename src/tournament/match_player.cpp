#include "match_player.h"

#include "child_processes.h"
#include "core/host/signal_text.h"
#include "runner_command.h"
#include "sandbox_layers_in_force.h"
#include "stop_signals.h"

namespace formicor::tournament {

namespace {

// How long runners handed a stop signal have to end before they are killed.
constexpr double kStopGraceSeconds = 3;

} // namespace

PlayInterrupted::PlayInterrupted(int signal)
    : std::runtime_error("stopped by " + SignalName(signal)), signal_(signal) {}

MatchPlayer::MatchPlayer(ResultsDb &db, PlayerSettings settings)
    : db_(db), settings_(std::move(settings)) {}

std::vector<std::string> MatchPlayer::Command(const MatchOrder &order) const {
    std::vector<std::string> files;
    for (const Colony &colony : order.lineup) {
        files.push_back(colony.file);
    }
    return RunnerArguments(settings_.runner, settings_.match, order.seed, files);
}

void MatchPlayer::Play(const std::vector<MatchOrder> &orders, const Report &report,
                       const Enough &enough) {
    const StopSignals stopSignals;
    ChildProcesses children(settings_.matchTimeoutSeconds);
    size_t next = 0;
    auto startMore = [&] {
        while (next < orders.size() && children.Running() < static_cast<size_t>(settings_.jobs) &&
               !enough() && StopSignals::Received() == 0) {
            const MatchOrder &order = orders[next];
            const std::optional<MatchRecord> stored =
                db_.Find(order.seed, settings_.match, order.lineup);
            if (stored && stored->status != MatchStatus::kPlanned) {
                report(next++, *stored, false);
                continue;
            }
            children.Start(next++, Command(order));
        }
    };
    startMore();
    while (children.Running() > 0) {
        const auto ended = children.WaitOneUnless([] { return StopSignals::Received() != 0; });
        if (!ended) {
            const int signal = StopSignals::Received();
            children.StopAll(signal, kStopGraceSeconds);
            throw PlayInterrupted(signal);
        }
        const auto &[index, process] = *ended;
        const MatchOrder &order = orders[index];
        MatchRecord match;
        match.seed = order.seed;
        match.settings = settings_.match;
        match.lineup = order.lineup;
        match.command = ShellLine(Command(order));
        match.outcome =
            OutcomeOfProcess(process, settings_.match.frames, settings_.matchTimeoutSeconds);
        match.outcome.sandboxLayers = LayersInForce(process.err, settings_.match.noSandbox);
        match.status = match.outcome.failed ? MatchStatus::kFailed : MatchStatus::kFinished;
        match.seconds = process.seconds;
        db_.Store(match);
        report(index, match, true);
        startMore();
    }
    if (StopSignals::Received() != 0) {
        throw PlayInterrupted(StopSignals::Received());
    }
}

} // namespace formicor::tournament
