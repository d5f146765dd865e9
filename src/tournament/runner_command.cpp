#include "runner_command.h"

#include "core/host/signal_text.h"

#include <algorithm>
#include <sstream>

namespace formicor::tournament {

namespace {

// The runner's exit status for a match process that ended before its time.
constexpr int kRunnerMatchEnded = 4;

std::string LastLine(const std::string &text) {
    std::istringstream lines(text);
    std::string line;
    std::string last;
    while (std::getline(lines, line)) {
        if (!line.empty()) {
            last = line;
        }
    }
    return last;
}

} // namespace

int32_t SampleInterval(int32_t frames) {
    return std::max(1, frames / 100);
}

std::vector<std::string> RunnerArguments(const std::string &runner, const MatchSettings &settings,
                                         uint64_t seed, const std::vector<std::string> &files) {
    std::vector<std::string> arguments{runner,     "--json",
                                       "--frames", std::to_string(settings.frames),
                                       "--every",  std::to_string(SampleInterval(settings.frames)),
                                       "--seed",   std::to_string(seed)};
    if (settings.callTimeoutMs) {
        arguments.push_back("--call-timeout");
        arguments.push_back(std::to_string(*settings.callTimeoutMs));
    }
    if (settings.noSandbox) {
        arguments.push_back("--no-sandbox");
    }
    if (settings.disqualifyOnFault) {
        arguments.push_back("--disqualify-on-fault");
    }
    arguments.push_back("--");
    arguments.insert(arguments.end(), files.begin(), files.end());
    return arguments;
}

std::string ShellLine(const std::vector<std::string> &arguments) {
    std::string line;
    for (const std::string &argument : arguments) {
        const bool plain = !argument.empty() &&
                           argument.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                                      "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                      "0123456789_-+=./:,@%") == std::string::npos;
        std::string quoted = "'";
        for (const char c : argument) {
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        }
        line += (line.empty() ? "" : " ") + (plain ? argument : quoted + "'");
    }
    return line;
}

MatchOutcome OutcomeOfProcess(const ProcessResult &process, int32_t frames,
                              double timeLimitSeconds) {
    MatchOutcome outcome = ParseRunnerOutput(process.out, frames);
    const std::optional<int> named =
        outcome.culpritSlot ? outcome.culpritSlot : SlotNamedIn(process.err);
    std::string reason;
    if (process.timedOut) {
        std::ostringstream text;
        text << "exceeded the match time limit of " << timeLimitSeconds << " s";
        reason = text.str();
    } else if (!process.exited) {
        reason = "the runner crashed with " + SignalName(process.signal);
    } else if (process.exitStatus == kRunnerMatchEnded && !outcome.lastFault.empty()) {
        // The runner names where its match process was and why it ended.
        reason = outcome.lastFault;
    } else if (process.exitStatus != 0) {
        reason = "the runner exited with status " + std::to_string(process.exitStatus);
        const std::string said = LastLine(process.err);
        if (!said.empty()) {
            reason += ": " + said;
        }
    }
    if (!reason.empty()) {
        outcome.failed = true;
        outcome.reason = reason;
        outcome.culpritSlot = named;
    } else if (!outcome.failed) {
        outcome.culpritSlot.reset();
    }
    return outcome;
}

} // namespace formicor::tournament
