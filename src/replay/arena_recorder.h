#pragma once

#include "replay_writer.h"

#include <optional>
#include <string>

namespace formicor {
class Arena;
}

namespace formicor::replay {

// The figures on display after a frame: those of the last frame that
// completed.
struct ShownFigures {
    TColonyTotals Totals{};
    TColonyStatistics Statistics{};
};

// Records an arena frame by frame into a replay: the world after each frame
// with the log lines the frame added since the last record.
class ArenaRecorder {
  public:
    explicit ArenaRecorder(ReplayHeader header, size_t memoryBound = 0)
        : writer_(std::move(header), memoryBound) {}

    // The world after the frame the arena counts last; shown are the colony
    // figures on display and fault the fault that ended the frame, if any.
    void Record(const Arena &arena, int32_t food, const ShownFigures &shown,
                std::optional<std::string> fault);
    // The record Record would add, for a replay kept by another writer
    // (ReplayWriter::AddRecord); this recorder's replay stays empty.
    std::vector<uint8_t> Encode(const Arena &arena, int32_t food, const ShownFigures &shown,
                                std::optional<std::string> fault);
    // Before the first frame: every record will carry the memories (see
    // ReplayWriter::CarryMemoriesInChanges).
    void CarryMemoriesInChanges() { writer_.CarryMemoriesInChanges(); }
    // The caller emptied the event log: its next lines are all new.
    void LogCleared() { logLinesSeen_ = 0; }

    const ReplayWriter &Writer() const { return writer_; }

  private:
    ReplayWriter writer_;
    size_t logLinesSeen_ = 0;
    TileSerials serials_;
};

// The header of a contest: the seed, the slots' files, names and digests
// (files resolved against folder) and the plug-in entries of loaded slots.
ReplayHeader HeaderForSlots(const Arena &arena, uint64_t seed,
                            const std::array<std::string, kTeamCount> &files,
                            const std::filesystem::path &folder);

} // namespace formicor::replay
