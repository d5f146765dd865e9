/*
 * Replays a recorded contest through RunOutput with no plug-in loaded. It reports Begin from the
 * header's plug-in list and frame 0 faults from the header's load faults. It then walks each frame
 * record, forwarding log lines, faults and standings by the same rules the live run used. Colony
 * standings are rebuilt from the header's slots and the frame's totals.
 */
#include "replay_playback.h"

#include "visible_text.h"

#include <string>

namespace formicor::cli {

namespace {

// Only loaded slots are listed, in team order; disqualification frame and fault are left at 0 and
// empty because the frame information used here carries neither.
std::vector<ColonyStanding> Standings(const replay::ReplayHeader &header,
                                      const replay::FrameInfo &info) {
    std::vector<ColonyStanding> standings;
    for (TeamId team = 0; team < kTeamCount; ++team) {
        const SlotIdentity &slot = header.Slots[static_cast<size_t>(team)];
        if (slot.Loaded) {
            const auto index = static_cast<size_t>(team);
            standings.push_back({team,
                                 slot.Name,
                                 info.Totals[index].Count,
                                 info.Totals[index].EnergySum,
                                 info.Statistics[index],
                                 0,
                                 {}});
        }
    }
    return standings;
}

void Message(std::FILE *messages, const std::string &text) {
    std::fprintf(messages, "formicor-run: %s\n", VisibleText(text).c_str());
}

} // namespace

void PlayReplay(const RunOptions &options, const replay::ReplayReader &reader, RunOutput &output,
                std::FILE *messages) {
    const replay::ReplayHeader &header = reader.Header();
    // Goes to messages only, not to output.
    Message(messages, "replay of seed " + std::to_string(header.Seed) + ", frames " +
                          std::to_string(reader.FirstFrame()) + " to " +
                          std::to_string(reader.LastFrame()));
    std::vector<PluginEntry> plugins;
    for (const replay::ReplayPlugin &plugin : header.Plugins) {
        // A replay keeps no reason why a file did not load.
        plugins.push_back({plugin.Team, plugin.File, plugin.Loaded, plugin.Name, {}});
    }
    output.Begin(header.Seed, plugins);
    for (const std::string &fault : header.LoadFaults) {
        output.Fault(0, fault);
    }
    // The first record holds the starting arena and is not shown; for a replay of frames 100 to
    // 200 it yields 101 through 200.
    const int32_t firstShown = reader.FirstFrame() + 1;
    const int32_t last = reader.LastFrame();
    reader.ForEachFrameInfo([&](const replay::FrameInfo &info) {
        // The first record is the arena the frames started from.
        if (info.Frame < firstShown) {
            return;
        }
        if (options.log) {
            for (const std::string &line : info.Log) {
                output.LogLine(info.Frame, line);
            }
        }
        if (info.Fault) {
            Message(messages, "plug-in fault: " + *info.Fault);
            output.Fault(info.Frame, *info.Fault);
        }
        // The last frame always gets standings, as do multiples of every; with every 50 and frames
        // 101 to 230, standings come at 150, 200 and 230.
        if (info.Frame == last || (options.every > 0 && info.Frame % options.every == 0)) {
            output.Standings(info.Frame, Standings(header, info));
        }
    });
}

} // namespace formicor::cli
