/*
 * Reads one frame of a replay into a ReplayFrame that is reused from frame to frame. The figures
 * are read as changes from the frame's previous Info, or from zeros in a full record. The world is
 * decoded whole or patched by a delta, and the frame number is checked against the caller's
 * expectation and the world's own step count. Deltas must therefore be read in order into the same
 * frame.
 */
#include "frame_record.h"

#include "arena_snapshot.h"
#include "record_streams.h"
#include "replay_format.h"
#include "world_delta.h"

#include <string>

namespace formicor::replay {

void ReadFrameStreams(std::span<ByteReader> streams, bool full,
                      std::optional<int32_t> expectedFrame, ReplayFrame &frame) {
    bool memories = full;
    ByteReader &in = streams[kInfoStream];
    FrameInfo info = ReadFrameInfo(in, full ? FrameInfo{} : frame.Info);
    if (expectedFrame && info.Frame != *expectedFrame) {
        in.Fail("frame " + std::to_string(info.Frame) + " stands where " +
                std::to_string(*expectedFrame) + " belongs");
    }
    if (full) {
        ByteReader &world = streams[kWorldStream];
        frame.World = DecodeSnapshot(world.Raw(world.Varint())).World;
    } else {
        // The memories are whole only when every change since the full
        // record carried them.
        memories = ApplyDelta(streams, frame.World) && frame.Memories;
        ValidateRecordedWorld(frame.World);
    }
    if (frame.World.StepCount != info.Frame) {
        in.Fail("the world of frame " + std::to_string(info.Frame) + " counts frame " +
                std::to_string(frame.World.StepCount));
    }
    // Set only after every check, so a frame that fails keeps the Info of the frame before.
    frame.Info = std::move(info);
    frame.Memories = memories;
}

void ReadFrameRecord(ByteReader &in, uint8_t kind, std::optional<int32_t> expectedFrame,
                     ReplayFrame &frame) {
    std::vector<ByteReader> streams = ReadRecordStreams(in);
    ReadFrameStreams(streams, kind == kFullRecord, expectedFrame, frame);
    for (const ByteReader &stream : streams) {
        if (!stream.AtEnd()) {
            stream.Fail("bytes follow the end of frame " + std::to_string(frame.Info.Frame));
        }
    }
}

} // namespace formicor::replay
