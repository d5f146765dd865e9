#include "frame_record.h"

#include "arena_snapshot.h"
#include "replay_format.h"
#include "world_delta.h"

#include <string>

namespace formicor::replay {

void ReadFrameRecord(ByteReader &in, uint8_t kind, std::optional<int32_t> expectedFrame,
                     ReplayFrame &frame) {
    const bool full = kind == kFullRecord;
    FrameInfo info = ReadFrameInfo(in, full ? FrameInfo{} : frame.Info);
    const uint32_t bodySize = in.U32();
    const std::span<const uint8_t> body = in.Raw(bodySize);
    if (expectedFrame && info.Frame != *expectedFrame) {
        in.Fail("frame " + std::to_string(info.Frame) + " stands where " +
                std::to_string(*expectedFrame) + " belongs");
    }
    if (full) {
        frame.World = DecodeSnapshot(body).World;
    } else {
        ByteReader delta(body, "a frame of the replay");
        ApplyDelta(delta, frame.World);
        if (!delta.AtEnd()) {
            delta.Fail("bytes follow its end");
        }
        ValidateRecordedWorld(frame.World);
    }
    if (frame.World.StepCount != info.Frame) {
        in.Fail("the world of frame " + std::to_string(info.Frame) + " counts frame " +
                std::to_string(frame.World.StepCount));
    }
    frame.Info = std::move(info);
}

} // namespace formicor::replay
