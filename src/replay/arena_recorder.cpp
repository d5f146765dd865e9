/*
 * Turns each frame of an arena into a replay record, capturing the world into the writer's next
 * world and sending the frame's figures, its fault and only the log lines it added. logLinesSeen_
 * carries the log position from one record to the next, and serials_ is handed to every capture.
 */
#include "arena_recorder.h"

#include "core/world/arena.h"

namespace formicor::replay {

void ArenaRecorder::Record(const Arena &arena, int32_t food, const ShownFigures &shown,
                           std::optional<std::string> fault) {
    // The record is keyed by the arena's frame counter.
    writer_.AddRecord(arena.StepCount, Encode(arena, food, shown, std::move(fault)));
}

std::vector<uint8_t> ArenaRecorder::Encode(const Arena &arena, int32_t food,
                                           const ShownFigures &shown,
                                           std::optional<std::string> fault) {
    // Memories are copied only when the writer's next record needs them, and are left out
    // otherwise.
    CaptureWorld(arena, false, writer_.NextWorld(),
                 writer_.NextNeedsMemories() ? MemoryCapture::Copied : MemoryCapture::Left,
                 &serials_);
    FrameInfo info;
    info.Frame = arena.StepCount;
    info.Food = food;
    info.Totals = shown.Totals;
    info.Statistics = shown.Statistics;
    info.Fault = std::move(fault);
    const std::vector<std::string> &lines = arena.Log.Lines();
    // A log that has shrunk has been emptied without LogCleared: counting from 0 again makes all
    // its lines new, so 10 lines seen and 3 now records those 3.
    if (logLinesSeen_ > lines.size()) {
        logLinesSeen_ = 0;
    }
    info.Log.assign(lines.begin() + static_cast<std::ptrdiff_t>(logLinesSeen_), lines.end());
    logLinesSeen_ = lines.size();
    return writer_.EncodeFrame({serials_.Ants, serials_.Eggs}, info);
}

// Indexes the 12 files and header slots by team, so the arena is expected to have no more colonies
// than that.
ReplayHeader HeaderForSlots(const Arena &arena, uint64_t seed,
                            const std::array<std::string, 12> &files,
                            const std::filesystem::path &folder) {
    ReplayHeader header;
    header.Seed = seed;
    for (size_t team = 0; team < arena.Colonies().size(); ++team) {
        SlotIdentity &slot = header.Slots[team];
        slot.Loaded = arena.Colonies()[team].IsLoaded();
        slot.File = files[team];
        slot.Name = arena.TeamName(static_cast<TeamId>(team));
        if (slot.Loaded) {
            // A file whose digest cannot be taken leaves a default Sha256Digest in the slot
            // instead of failing.
            slot.Digest = Sha256OfFile(folder / files[team]).value_or(Sha256Digest{});
            header.Plugins.push_back({static_cast<TeamId>(team), slot.File, true, slot.Name});
        }
    }
    return header;
}

} // namespace formicor::replay
