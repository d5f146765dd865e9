/*
 * Turns the runner's JSON-lines output into a MatchOutcome. Lines that are not JSON objects are
 * skipped. A plugins record sets the seed and each slot's file and name, a colonies record updates
 * each slot's standings, and a fault record counts faults. After the last line, the match counts
 * as failed if no plugins record came, or if the last frame differs from the expected one and the
 * last standings record was not marked final.
 */
#include "match_outcome.h"

#include <nlohmann/json.hpp>

#include <regex>
#include <sstream>

namespace formicor::tournament {

namespace {

using nlohmann::json;

// A plugin without a team takes the next slot; teams outside 0..63 are ignored, and the vectors
// grow to team + 1, which can leave empty slots between. Only the first plugin that did not load
// sets the reason and the culprit.
void ReadPlugins(const json &plugins, MatchOutcome &outcome) {
    for (const json &plugin : plugins) {
        const int team = plugin.value("team", static_cast<int>(outcome.files.size()));
        if (team < 0 || team >= 64) {
            continue;
        }
        if (static_cast<int>(outcome.files.size()) <= team) {
            outcome.files.resize(team + 1);
            outcome.slots.resize(team + 1);
        }
        outcome.files[team] = plugin.value("file", "");
        outcome.slots[team].name = plugin.value("name", "");
        if (!plugin.value("loaded", true) && !outcome.failed) {
            outcome.failed = true;
            outcome.reason = "the colony in slot " + std::to_string(team) + " (" +
                             outcome.files[team] + ") did not load";
            const std::string cause = plugin.value("reason", "");
            if (!cause.empty()) {
                outcome.reason += ": " + cause;
            }
            outcome.culpritSlot = team;
        }
    }
}

// Each record overwrites count, energy and disqualification, and appends a sample. extinctAt keeps
// the first frame whose count is at most 0.
void ReadStandings(int32_t frame, const json &colonies, MatchOutcome &outcome) {
    for (const json &colony : colonies) {
        const int team = colony.value("team", -1);
        if (team < 0 || team >= static_cast<int>(outcome.slots.size())) {
            continue;
        }
        SlotResult &slot = outcome.slots[team];
        slot.count = colony.value("count", 0);
        slot.energy = colony.value("energy", 0);
        slot.samples.push_back({frame, slot.count});
        slot.disqualifiedAt = colony.value("disqualified", 0);
        slot.fault = colony.value("fault", "");
        if (slot.count <= 0 && slot.extinctAt == 0) {
            slot.extinctAt = frame;
        }
    }
    outcome.lastFrame = frame;
}

} // namespace

// Returns N from the first "(team N)" in the message, or nothing when the message has no such
// text.
std::optional<int> SlotNamedIn(const std::string &message) {
    static const std::regex team(R"(\(team (\d+)\))");
    std::smatch match;
    if (std::regex_search(message, match, team)) {
        return std::stoi(match[1].str());
    }
    return std::nullopt;
}

MatchOutcome ParseRunnerOutput(const std::string &jsonLines, int32_t expectedFrames) {
    MatchOutcome outcome;
    std::istringstream lines(jsonLines);
    std::string line;
    bool begun = false;
    bool final = false;
    while (std::getline(lines, line)) {
        // Parsing without exceptions yields a value that is not an object for a bad line, so the
        // check below skips it.
        const json record = json::parse(line, nullptr, false);
        if (!record.is_object()) {
            continue;
        }
        if (record.contains("plugins") && record["plugins"].is_array()) {
            begun = true;
            outcome.seed = record.value("seed", uint64_t{0});
            ReadPlugins(record["plugins"], outcome);
        } else if (record.contains("colonies") && record["colonies"].is_array()) {
            ReadStandings(record.value("frame", 0), record["colonies"], outcome);
            final = record.value("final", false);
        } else if (record.contains("fault")) {
            ++outcome.faults;
            const std::string message =
                record["fault"].is_string() ? record["fault"].get<std::string>() : "";
            const std::optional<int> named = SlotNamedIn(message);
            if (named && *named < static_cast<int>(outcome.slots.size())) {
                ++outcome.slots[*named].faults;
            }
            // The culprit stays with whichever came first: a plugin that did not load, or a fault
            // naming a slot. A fault naming none leaves it empty, so a later fault can still set
            // it.
            if (!outcome.culpritSlot) {
                outcome.culpritSlot = named;
            }
            outcome.lastFault = message;
        }
    }
    if (!outcome.failed && !begun) {
        outcome.failed = true;
        outcome.reason = "no output from the runner";
    } else if (!outcome.failed && outcome.lastFrame != expectedFrames && !final) {
        outcome.failed = true;
        outcome.reason = "the output ends before frame " + std::to_string(expectedFrames);
    }
    return outcome;
}

} // namespace formicor::tournament
