/*
 * Records a contest of the sample colonies with seed 5. It records frame 0, then runs and records
 * each frame up to lastFrame, capturing the arena's world after each record. It returns the
 * recorder's file bytes together with those worlds.
 */
#include "replay_test_support.h"

#include "core/frame.h"
#include "core/match.h"
#include "core/world/arena.h"
#include "core/world/arena_generation.h"
#include "support/sample_colonies.h"

namespace formicor::test {

RecordedContest RecordSampleContest(int32_t lastFrame, size_t memoryBound) {
    Match match(5);
    Arena &arena = match.World;
    LoadSampleColonies(match);
    GenerateNew(arena);
    std::array<std::string, kSlotCount> files;
    // Only the sample colonies' slots get file names; the rest stay empty strings.
    for (size_t slot = 0; slot < kSampleColonies.size(); ++slot) {
        files[slot] = TestColonyFile(kSampleColonies[slot]);
    }
    replay::ArenaRecorder recorder(
        replay::HeaderForSlots(arena, 5, files, FORMICOR_SAMPLE_COLONY_DIR), memoryBound);
    RecordedContest contest;
    // Frame 0 is recorded before any frame runs, with no food and default figures.
    recorder.Record(arena, 0, {}, std::nullopt);
    contest.worlds[0] = CaptureWorld(arena, false);
    for (int32_t frame = 1; frame <= lastFrame; ++frame) {
        const FrameReport report = RunFrame(arena);
        recorder.Record(arena, report.Food, {report.ColonyTotals, arena.Statistics}, std::nullopt);
        contest.worlds[frame] = CaptureWorld(arena, false);
    }
    // With a nonzero memoryBound, the recorder may keep only its latest chunks, so the file can
    // start after frame 0 while worlds still holds every frame.
    contest.file = recorder.Writer().FileBytes();
    return contest;
}

} // namespace formicor::test
