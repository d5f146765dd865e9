/*
 * Builds the one-line report of an ended match from what the supervisor saw and what the process
 * left on its shared page. A damaged message decides the report on its own; otherwise it joins
 * where the process was with why it ended.
 */
#include "match_end.h"

#include "core/host/signal_text.h"

namespace formicor::match {

namespace {

std::string Where(const CallSite &site, const TeamLabel &label) {
    const int32_t team = site.Team.load(std::memory_order_relaxed);
    const int32_t frame = site.Frame.load(std::memory_order_relaxed);
    // A negative team gives an empty colony name.
    const std::string colony =
        team >= 0 ? label(team) + " (team " + std::to_string(team) + ")" : std::string();
    switch (static_cast<PluginCall>(site.Call.load(std::memory_order_acquire))) {
    case PluginCall::ExecAI:
        return "in ExecAI of " + colony + " at frame " + std::to_string(frame);
    case PluginCall::AIInfo:
        return "in AIInfo of " + colony + " while loading";
    case PluginCall::Load:
        return "in the start-up code of " + colony + " while loading";
    case PluginCall::None:
        break;
    }
    // Outside any call, a frame above 0 places the end during play, and frame 0 means the process
    // was still loading.
    std::string where = frame > 0
                            ? "at frame " + std::to_string(frame) + ", outside any plug-in call"
                            : std::string("while loading, outside any plug-in call");
    // The last colony is named only when at least one call was made and a team is recorded.
    if (site.Calls.load(std::memory_order_relaxed) > 0 && team >= 0) {
        where += " (the last call was to " + colony + ")";
    }
    return where;
}

std::string Cause(const MatchEndSeen &seen, const MatchPage &page) {
    const bool inCall =
        static_cast<PluginCall>(page.Site.Call.load(std::memory_order_acquire)) != PluginCall::None;
    // The order of checks decides the cause: a kill for no answer comes first, then an ending the
    // page recorded, then a signal, and last the exit status.
    if (seen.noAnswer) {
        return "no answer within " + std::to_string(seen.noAnswerMs) + " ms, so it was stopped";
    }
    switch (static_cast<MatchEnding>(page.Ending.load(std::memory_order_acquire))) {
    case MatchEnding::OutOfMemory:
        return "out of memory";
    case MatchEnding::Aborted:
        return "abort() called";
    case MatchEnding::SandboxRefused:
        return "the sandbox required could not be set up";
    case MatchEnding::Unknown:
        break;
    }
    if (seen.process.signaled) {
        return SignalText(seen.process.code);
    }
    const std::string status = std::to_string(seen.process.code);
    // An exit during a plug-in call is put down to exit or _exit, while status 2 outside any call
    // reads "exit status 2".
    return inCall ? "exit or _exit called with status " + status : "exit status " + status;
}

} // namespace

std::string DescribeMatchEnd(const MatchEndSeen &seen, const MatchPage &page,
                             const TeamLabel &label) {
    if (!seen.damaged.empty()) {
        return "The match process sent a damaged message (" + seen.damaged + "); it was stopped.";
    }
    return "The match process ended " + Where(page.Site, label) + ": " + Cause(seen, page) + ".";
}

} // namespace formicor::match
