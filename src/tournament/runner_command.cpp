/*
 * Builds the runner's command line for one match and reads back how that run ended.
 * RunnerArguments gathers the flags from the settings, the replay path from ReplayFile and its
 * page from ReplayPage, then the digests and files, and ShellLine turns such a vector into one
 * shell line. For runs whose output comes from a batch script, ScriptEndingIn finds the closing
 * status record and ProcessOfExitStatus turns that shell status into a ProcessResult.
 * OutcomeOfProcess then turns a ProcessResult into a MatchOutcome, with a failure reason when the
 * process did not end cleanly.
 */
#include "runner_command.h"

#include "core/host/signal_text.h"

#include "replay/sha256.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace formicor::tournament {

namespace {

// The runner's exit status for a match process that ended before its time.
constexpr int kRunnerMatchEnded = 4;

// Keeps the last non-empty line, so trailing blank lines do not hide the runner's final message;
// the result is empty when every line is blank.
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

// Integer division, then at least 1: 5000 frames give 50 and 250 give 2, and anything under 200
// frames gives 1, so the interval is never zero.
int32_t SampleInterval(int32_t frames) {
    return std::max(1, frames / 100);
}

std::vector<std::string> RunnerArguments(const std::string &runner, const MatchSettings &settings,
                                         uint64_t seed, const std::vector<Colony> &lineup) {
    // The seed, frame count and sample interval are always passed; each optional flag below
    // follows only when its setting is on or set.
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
    if (settings.stopWhenDecided) {
        arguments.push_back("--stop-when-decided");
    }
    // Without a record folder ReplayFile returns empty, and then neither --record nor --html is
    // passed.
    const std::string replay = ReplayFile(settings, seed, lineup);
    if (!replay.empty()) {
        arguments.push_back("--record");
        arguments.push_back(replay);
        arguments.push_back("--html");
        arguments.push_back(ReplayPage(replay));
    }
    // The runner pairs the k-th digest with the k-th file: all or none.
    const bool digests = std::all_of(lineup.begin(), lineup.end(),
                                     [](const Colony &colony) { return !colony.sha256.empty(); });
    for (size_t k = 0; digests && k < lineup.size(); ++k) {
        arguments.push_back("--sha256");
        arguments.push_back(lineup[k].sha256);
    }
    // The files come after "--", which by the usual convention ends the options, so a file name
    // starting with a dash stays a file.
    arguments.push_back("--");
    for (const Colony &colony : lineup) {
        arguments.push_back(colony.file);
    }
    return arguments;
}

std::string ReplayFile(const MatchSettings &settings, uint64_t seed,
                       const std::vector<Colony> &lineup) {
    if (settings.recordDir.empty()) {
        return {};
    }
    // The identity is the frame count, the call timeout (-1 when unset) and the fault rule, then
    // one line per colony with digest and file in slot order; only the first 12 hex digits of its
    // SHA-256 enter the name, e.g. seed 7 gives "DIR/seed-7-<12 hex>.replay".
    std::string identity = std::to_string(settings.frames) + " " +
                           std::to_string(settings.callTimeoutMs.value_or(-1)) + " " +
                           (settings.disqualifyOnFault ? "1" : "0");
    for (const Colony &colony : lineup) {
        identity += "\n" + colony.sha256 + " " + colony.file;
    }
    const std::string digest =
        HexDigest(Sha256({reinterpret_cast<const uint8_t *>(identity.data()), identity.size()}));
    return settings.recordDir + "/seed-" + std::to_string(seed) + "-" + digest.substr(0, 12) +
           ".replay";
}

std::string ReplayPage(const std::string &replay) {
    // replace_extension swaps only the last extension: "r/seed-7-ab.replay" becomes
    // "r/seed-7-ab.html", and a name with no extension gains ".html".
    return std::filesystem::path(replay).replace_extension(".html").string();
}

std::string ShellLine(const std::vector<std::string> &arguments) {
    std::string line;
    for (const std::string &argument : arguments) {
        // An argument made only of letters, digits and the listed punctuation goes bare; any
        // other, the empty one included, is wrapped in single quotes with each inner quote written
        // as '\'' (close, escaped quote, reopen), so it's becomes 'it'\''s' and "" becomes ''.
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

std::optional<ScriptEnding> ScriptEndingIn(const std::string &jsonLines) {
    std::istringstream lines(jsonLines);
    std::string line;
    std::optional<ScriptEnding> ending;
    while (std::getline(lines, line)) {
        // Parsing without exceptions lets lines that are not JSON be skipped; a later record with
        // runner_exit_status replaces an earlier one, and a missing field gives status 0 or an
        // empty command.
        const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
        if (record.is_object() && record.contains("runner_exit_status")) {
            ending = ScriptEnding{record.value("runner_exit_status", 0),
                                  record.value("command", std::string())};
        }
    }
    return ending;
}

ProcessResult ProcessOfExitStatus(int status, const std::string &output) {
    ProcessResult process;
    // Shell convention: up to 128 is an exit status, above it 128 plus the signal, so 137 gives
    // signal 9 with exitStatus 0, while 128 itself counts as an exit.
    process.exited = status <= 128;
    process.exitStatus = process.exited ? status : 0;
    process.signal = process.exited ? 0 : status - 128;
    process.out = output;
    return process;
}

MatchOutcome OutcomeOfProcess(const ProcessResult &process, int32_t frames,
                              double timeLimitSeconds) {
    MatchOutcome outcome = ParseRunnerOutput(process.out, frames);
    // The culprit named by the output wins over one found in standard error, and it is applied
    // only when a reason is found below.
    const std::optional<int> named =
        outcome.culpritSlot ? outcome.culpritSlot : SlotNamedIn(process.err);
    std::string reason;
    // The causes are tried in this order and the first that applies gives the reason: time limit,
    // death by signal, the runner's own fault text for status 4, then any other nonzero status,
    // which status 4 without fault text also reaches.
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
        // The last non-empty line of standard error is appended, giving "the runner exited with
        // status 2: <that line>".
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
        // A match that ends cleanly and was not failed by its output keeps no culprit, so only
        // failed matches name one; a failure reported only in the output keeps its own reason and
        // culprit.
        outcome.culpritSlot.reset();
    }
    return outcome;
}

} // namespace formicor::tournament
