/*
 * Summarises match records by sandbox: how many played matches had every layer, how many lacked
 * each layer, and how many have no recorded layers. TallySandbox makes the counts that SandboxLine
 * turns into one summary line, and LayersLacked gives the same view for a single match.
 */
#include "sandbox_summary.h"

namespace formicor::tournament {

namespace {

bool Played(const MatchRecord &match) {
    return match.status != MatchStatus::kPlanned;
}

} // namespace

SandboxTally TallySandbox(const std::vector<MatchRecord> &matches) {
    SandboxTally tally;
    for (const MatchRecord &match : matches) {
        if (!Played(match)) {
            continue;
        }
        // Matches without recorded layers count as played but in neither complete nor missing, so
        // played is complete plus unrecorded plus the matches lacking at least one layer.
        ++tally.played;
        if (!match.outcome.sandboxLayers) {
            ++tally.unrecorded;
            continue;
        }
        const std::vector<std::string> missing = LayersMissing(*match.outcome.sandboxLayers);
        tally.complete += missing.empty() ? 1 : 0;
        // Each missing name is checked against each known layer, so missing[i] counts the matches
        // lacking layer i, and one match can add to several entries.
        for (size_t layer = 0; layer < kSandboxLayers.size(); ++layer) {
            for (const std::string &name : missing) {
                tally.missing[layer] += name == kSandboxLayers[layer] ? 1 : 0;
            }
        }
    }
    return tally;
}

std::string SandboxLine(const SandboxTally &tally) {
    if (tally.played == 0) {
        return "";
    }
    if (tally.complete == tally.played) {
        return "Sandbox: all four layers in every match";
    }
    // E.g. 10 played, 7 complete, 2 lacking network and 1 unrecorded give "Sandbox: all four
    // layers in 7 of 10 matches; left out: network in 2; not recorded in 1".
    std::string line = "Sandbox: all four layers in " + std::to_string(tally.complete) + " of " +
                       std::to_string(tally.played) + " matches";
    std::string missing;
    for (size_t layer = 0; layer < kSandboxLayers.size(); ++layer) {
        if (tally.missing[layer] > 0) {
            missing += (missing.empty() ? "" : ", ") + std::string(kSandboxLayers[layer]) + " in " +
                       std::to_string(tally.missing[layer]);
        }
    }
    if (!missing.empty()) {
        line += "; left out: " + missing;
    }
    if (tally.unrecorded > 0) {
        line += "; not recorded in " + std::to_string(tally.unrecorded);
    }
    return line;
}

std::string LayersLacked(const MatchRecord &match) {
    // A planned match and one with no recorded layers give "", as a match with every layer does.
    if (!Played(match) || !match.outcome.sandboxLayers) {
        return "";
    }
    std::string text;
    for (const std::string &layer : LayersMissing(*match.outcome.sandboxLayers)) {
        text += (text.empty() ? "" : ", ") + layer;
    }
    return text;
}

} // namespace formicor::tournament
