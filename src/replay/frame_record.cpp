#include "frame_record.h"

#include "arena_snapshot.h"
#include "record_streams.h"
#include "replay_format.h"
#include "world_delta.h"

#include <string>

namespace formicor::replay {

void ReadFrameRecord(ByteReader &in, uint8_t kind, std::optional<int32_t> expectedFrame,
                     ReplayFrame &frame) {
    const bool full = kind == kFullRecord;
    bool memories = full;
    std::vector<ByteReader> streams = ReadRecordStreams(in);
    FrameInfo info = ReadFrameInfo(streams[kInfoStream], full ? FrameInfo{} : frame.Info);
    if (expectedFrame && info.Frame != *expectedFrame) {
        in.Fail("frame " + std::to_string(info.Frame) + " stands where " +
                std::to_string(*expectedFrame) + " belongs");
    }
    if (full) {
        const std::span<const uint8_t> snapshot =
            streams[kWorldStream].Raw(streams[kWorldStream].Remaining());
        frame.World = DecodeSnapshot(snapshot).World;
    } else {
        // The memories are whole only when every change since the full
        // record carried them.
        memories = ApplyDelta(streams, frame.World) && frame.Memories;
        ValidateRecordedWorld(frame.World);
    }
    for (const ByteReader &stream : streams) {
        if (!stream.AtEnd()) {
            stream.Fail("bytes follow the end of frame " + std::to_string(info.Frame));
        }
    }
    if (frame.World.StepCount != info.Frame) {
        in.Fail("the world of frame " + std::to_string(info.Frame) + " counts frame " +
                std::to_string(frame.World.StepCount));
    }
    frame.Info = std::move(info);
    frame.Memories = memories;
}

} // namespace formicor::replay
