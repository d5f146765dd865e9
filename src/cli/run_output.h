#pragma once

#include "core/world/colony_statistics.h"
#include "core/world/team_id.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace formicor::cli {

// A plug-in file given on the command line and what became of it. Texts are
// bytes as the plug-in or the command line gave them.
struct PluginEntry {
    TeamId team = 0;
    std::string file;
    bool loaded = false;
    std::string name;
    // What stopped a file that did not load, in the system's words.
    std::string reason;
};

// One loaded colony's figures after a frame, as the colony panel shows them,
// and what happened to it since the arena was generated.
struct ColonyStanding {
    TeamId team = 0;
    std::string name;
    int32_t count = 0;
    int32_t energy = 0;
    ColonyStatistics statistics;
    // With --disqualify-on-fault: the frame at which the colony was
    // disqualified (0: it was not) and the fault that did it.
    int32_t disqualifiedAt = 0;
    std::string fault;
};

// What a run writes to standard output. Every text is turned into valid
// UTF-8 on the way out.
class RunOutput {
  public:
    virtual ~RunOutput() = default;
    virtual void Begin(uint64_t seed, const std::vector<PluginEntry> &plugins) = 0;
    virtual void LogLine(int32_t frame, std::string_view line) = 0;
    virtual void Standings(int32_t frame, const std::vector<ColonyStanding> &colonies) = 0;
    virtual void Fault(int32_t frame, std::string_view message) = 0;
    // Standings that end the run before its last frame: with
    // --stop-when-decided once the places can no longer change; with
    // --disqualify-on-fault when the match process ended in a colony's call,
    // that colony is disqualified and the others are ranked as they stood.
    virtual void FinalStandings(int32_t frame, const std::vector<ColonyStanding> &colonies) {
        Standings(frame, colonies);
    }
};

// Lines for people: the log as "frame<TAB>line", the standings as a table.
// lastFrame sets the width of the frame column.
std::unique_ptr<RunOutput> MakeTextOutput(std::FILE *out, int32_t lastFrame);

// JSON Lines: one object per seed, log line, standings and fault.
std::unique_ptr<RunOutput> MakeJsonOutput(std::FILE *out);

} // namespace formicor::cli
