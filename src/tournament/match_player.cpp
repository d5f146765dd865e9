/*
 * Plays match orders as runner processes, at most settings_.jobs at a time, and stores each
 * outcome as soon as its process ends. For each order Play first looks the match up in the
 * database, then takes its claim through ResultsDb::Claim and starts the runner. Orders claimed by
 * another process are parked and looked at again every kClaimPoll. On a stop signal the runners
 * get the signal, this process's claims are released and PlayInterrupted is thrown.
 */
#include "match_player.h"

#include "child_processes.h"
#include "core/host/signal_text.h"
#include "runner_command.h"
#include "sandbox_layers_in_force.h"
#include "stop_signals.h"

#include <chrono>
#include <thread>

namespace formicor::tournament {

namespace {

// How long runners handed a stop signal have to end before they are killed.
constexpr double kStopGraceSeconds = 3;
// How often matches claimed by another process are looked at again.
constexpr std::chrono::milliseconds kClaimPoll{250};

} // namespace

PlayInterrupted::PlayInterrupted(int signal)
    : std::runtime_error("stopped by " + SignalName(signal)), signal_(signal) {}

MatchPlayer::MatchPlayer(ResultsDb &db, PlayerSettings settings)
    : db_(db), settings_(std::move(settings)) {}

std::vector<std::string> MatchPlayer::Command(const MatchOrder &order) const {
    return RunnerArguments(settings_.runner, settings_.match, order.seed, order.lineup);
}

void MatchPlayer::Play(const std::vector<MatchOrder> &orders, const Report &report,
                       const Enough &enough) {
    // Built before any child starts, so that SIGINT and SIGTERM are caught for the whole loop and
    // read back through StopSignals::Received.
    const StopSignals stopSignals;
    ChildProcesses children(settings_.matchTimeoutSeconds);
    // Matches another process holds a claim on, looked at again now and then
    // until they are stored or their claim goes stale.
    std::vector<size_t> elsewhere;
    auto planned = [&](size_t index) {
        const MatchOrder &order = orders[index];
        MatchRecord match;
        match.seed = order.seed;
        match.settings = settings_.match;
        match.lineup = order.lineup;
        match.command = ShellLine(Command(order));
        match.replay = ReplayFile(settings_.match, order.seed, order.lineup);
        return match;
    };
    // Reports a stored match, or starts the match once this process holds
    // its claim; false when another process holds it.
    auto take = [&](size_t index) {
        const MatchOrder &order = orders[index];
        const std::optional<MatchRecord> stored =
            db_.Find(order.seed, settings_.match, order.lineup);
        // With retryFailed, a stored failed match counts as not yet done, so it is claimed and
        // played again instead of reported.
        const bool again =
            settings_.retryFailed && stored && stored->status == MatchStatus::kFailed;
        if (stored && stored->status != MatchStatus::kPlanned && !again) {
            report(index, *stored, false);
            return true;
        }
        // False also when another process finished the match between Find and Claim; the parked
        // index is then found stored on the next retry and reported.
        if (!db_.Claim(planned(index), settings_.retryFailed)) {
            return false;
        }
        children.Start(index, Command(order));
        return true;
    };
    auto room = [&] {
        return children.Running() < static_cast<size_t>(settings_.jobs) && !enough() &&
               StopSignals::Received() == 0;
    };
    size_t next = 0;
    auto startMore = [&] {
        // Parked matches are retried before new ones. erase returns the following element, so the
        // iterator moves on by hand only when the take failed.
        for (auto it = elsewhere.begin(); it != elsewhere.end() && room();) {
            it = take(*it) ? elsewhere.erase(it) : it + 1;
        }
        while (next < orders.size() && room()) {
            if (!take(next)) {
                elsewhere.push_back(next);
            }
            ++next;
        }
    };
    auto stop = [&] {
        const int signal = StopSignals::Received();
        children.StopAll(signal, kStopGraceSeconds);
        db_.ReleaseClaims();
        throw PlayInterrupted(signal);
    };
    startMore();
    while (children.Running() > 0 || (!elsewhere.empty() && !enough())) {
        const auto pollAt = std::chrono::steady_clock::now() + kClaimPoll;
        // The wait ends early on a stop signal, at the poll time while matches are parked, or when
        // nothing runs; in that last case the loop sleeps until pollAt instead of spinning.
        const auto ended = children.WaitOneUnless([&] {
            return StopSignals::Received() != 0 ||
                   (!elsewhere.empty() && std::chrono::steady_clock::now() >= pollAt) ||
                   (children.Running() == 0);
        });
        if (StopSignals::Received() != 0) {
            stop();
        }
        if (ended) {
            const auto &[index, process] = *ended;
            MatchRecord match = planned(index);
            match.outcome =
                OutcomeOfProcess(process, settings_.match.frames, settings_.matchTimeoutSeconds);
            match.outcome.sandboxLayers = LayersInForce(process.err, settings_.match.noSandbox);
            match.status = match.outcome.failed ? MatchStatus::kFailed : MatchStatus::kFinished;
            match.seconds = process.seconds;
            db_.Store(match);
            report(index, match, true);
        } else if (children.Running() == 0) {
            std::this_thread::sleep_until(pollAt);
        }
        startMore();
    }
    // Released on the normal path too, so parked or never-started matches are not left claimed by
    // this process id.
    db_.ReleaseClaims();
    if (StopSignals::Received() != 0) {
        stop();
    }
}

} // namespace formicor::tournament
