/*
 * Produces a replay frame that carries memories, so a contest can go on from a frame that was not
 * recorded in full. A Match is set up with the recorded seed, and each loaded slot gets a library
 * whose SHA-256 matches the header. The world is set to the last full frame before the target, and
 * every frame up to the target is run and compared with the recording. A missing library, a failed
 * load or any mismatch throws FormatError. RecordedLibraries lists the absolute paths of the
 * recorded libraries.
 */
#include "fork_start.h"

#include "core/frame.h"
#include "core/host/ai_slots.h"
#include "core/match.h"
#include "core/world/arena.h"
#include "replay/arena_snapshot.h"
#include "replay/sha256.h"

#include <algorithm>

namespace formicor::cli {

namespace {

// The file with the recorded library of a slot, or a FormatError.
std::string RecordedLibrary(const SlotIdentity &slot, size_t team,
                            const std::vector<std::string> &plugins,
                            const std::filesystem::path &folder, int32_t fullFrame) {
    // The plug-in given for this slot is preferred when its digest matches. Otherwise the recorded
    // file name in the folder is tried, and if neither matches the re-run cannot go on.
    if (team < plugins.size() && Sha256OfFile(folder / plugins[team]) == slot.Digest) {
        return plugins[team];
    }
    if (Sha256OfFile(folder / slot.File) == slot.Digest) {
        return slot.File;
    }
    throw FormatError("going on from a frame between two full frames re-runs the recorded "
                      "colonies from frame " +
                      std::to_string(fullFrame) + ", and the recorded library of slot " +
                      std::to_string(team) + " (" + slot.File + ", SHA-256 " +
                      HexDigest(slot.Digest) + ") is not at hand");
}

// Compares every field of every ant and egg in order. The four-iterator std::equal also fails when
// the counts differ.
bool SameTiles(const WorldState &a, const WorldState &b) {
    auto sameAnts = [](const AntState &x, const AntState &y) {
        return x.Cell == y.Cell && x.Team == y.Team && x.Value == y.Value && x.Energy == y.Energy &&
               x.Position.X == y.Position.X && x.Position.Y == y.Position.Y && x.Age == y.Age &&
               x.KCount == y.KCount && x.Aggression == y.Aggression && x.Direction == y.Direction &&
               x.StepFlags == y.StepFlags && x.LastStep == y.LastStep;
    };
    auto sameEggs = [](const EggState &x, const EggState &y) {
        return x.Team == y.Team && x.Value == y.Value && x.Energy == y.Energy &&
               x.Position.X == y.Position.X && x.Position.Y == y.Position.Y;
    };
    return std::equal(a.Ants.begin(), a.Ants.end(), b.Ants.begin(), b.Ants.end(), sameAnts) &&
           std::equal(a.Eggs.begin(), a.Eggs.end(), b.Eggs.begin(), b.Eggs.end(), sameEggs);
}

// Compares the six per-colony counters, colony by colony.
bool SameStatistics(const TColonyStatistics &a, const TColonyStatistics &b) {
    return std::equal(a.begin(), a.end(), b.begin(), [](const auto &x, const auto &y) {
        return x.AntsBorn == y.AntsBorn && x.EggsLost == y.EggsLost && x.Starved == y.Starved &&
               x.Killed == y.Killed && x.FightsWon == y.FightsWon && x.FightsLost == y.FightsLost;
    });
}

bool SameTotals(const TColonyTotals &a, const TColonyTotals &b) {
    return std::equal(a.begin(), a.end(), b.begin(), [](const auto &x, const auto &y) {
        return x.Count == y.Count && x.EnergySum == y.EnergySum;
    });
}

// Whether the frame the arena ran is the recorded one, memories aside.
bool AsRecorded(const Arena &arena, const FrameReport &report,
                const replay::ReplayFrame &recorded) {
    const WorldState world = CaptureWorld(arena, false);
    const WorldState &expected = recorded.World;
    // A faulted frame skips the totals comparison. Only food, and whether both frames faulted,
    // must agree.
    const bool figures =
        report.Food == recorded.Info.Food && report.Faulted() == recorded.Info.Fault.has_value() &&
        (report.Faulted() || SameTotals(report.ColonyTotals, recorded.Info.Totals));
    return figures && world.StepCount == expected.StepCount &&
           world.RandomState == expected.RandomState && world.GroundKinds == expected.GroundKinds &&
           world.GroundAmounts == expected.GroundAmounts && world.Scents == expected.Scents &&
           SameStatistics(world.Statistics, expected.Statistics) && SameTiles(world, expected);
}

} // namespace

replay::ReplayFrame ForkStartFrame(replay::ReplayReader &reader, int32_t frame,
                                   const std::vector<std::string> &plugins,
                                   const std::filesystem::path &folder, bool disqualifyOnFault) {
    const replay::ReplayFrame &shown = reader.Seek(frame);
    // A frame that already carries memories can be continued from directly, with no re-run.
    if (shown.Memories) {
        return shown;
    }
    const int32_t fullFrame = reader.FullFrameBefore(frame);
    const replay::ReplayHeader &header = reader.Header();
    // The libraries stay loaded to the end, as the run's own do.
    static Match *rerun = nullptr;
    rerun = new Match(header.Seed);
    for (size_t team = 0; team < header.Slots.size(); ++team) {
        const SlotIdentity &slot = header.Slots[team];
        // Slots that were empty in the recording stay empty in the re-run.
        if (!slot.Loaded) {
            continue;
        }
        const std::string file = RecordedLibrary(slot, team, plugins, folder, fullFrame);
        const LoadResult loaded = LoadAI(rerun->Slots[team], folder, file);
        if (loaded.Outcome != LoadOutcome::Loaded) {
            throw FormatError("the recorded library of slot " + std::to_string(team) + " (" + file +
                              ") does not load: " + loaded.Message);
        }
    }
    NameSlots(rerun->Slots, header.Slots);
    Arena &arena = rerun->World;
    // The world comes from the full frame; every frame after it is recomputed.
    ApplyWorld(arena, reader.Seek(fullFrame).World);
    FrameReport report;
    // For example, full frame 100 and target 103 run frames 101, 102 and 103, checking each one
    // against the recording.
    for (int32_t next = fullFrame + 1; next <= frame; ++next) {
        report = RunFrame(arena, disqualifyOnFault ? FaultRule::Disqualify : FaultRule::EndFrame);
        arena.Log.Clear();
        if (!AsRecorded(arena, report, reader.Seek(next))) {
            throw FormatError("frame " + std::to_string(next) + ", run again from the full frame " +
                              std::to_string(fullFrame) +
                              " with the recorded libraries, is not the recorded frame " +
                              std::to_string(next));
        }
    }
    // Keeps the recorded frame's other fields, replaces its world with the re-run one and marks it
    // as carrying memories.
    replay::ReplayFrame start = reader.Seek(frame);
    start.World = CaptureWorld(arena, false);
    start.Memories = true;
    return start;
}

// Collects the absolute paths of loaded slots that have a file name. The error_code overload does
// not throw; when it fails, that entry becomes an empty string.
std::vector<std::string> RecordedLibraries(const replay::ReplayHeader &header,
                                           const std::filesystem::path &folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (const SlotIdentity &slot : header.Slots) {
        if (slot.Loaded && !slot.File.empty()) {
            files.push_back(std::filesystem::absolute(folder / slot.File, error).string());
        }
    }
    return files;
}

} // namespace formicor::cli
