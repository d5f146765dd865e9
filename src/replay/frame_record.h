#pragma once

#include "byte_stream.h"
#include "core/world/world_state.h"
#include "replay_header.h"

#include <cstdint>
#include <optional>
#include <span>

namespace formicor::replay {

// A frame as a replay holds it: the world and the figures on display. Only
// a full record (the first frame of each chunk) holds the ants' and eggs'
// memories; the worlds of the frames after it leave them all zero.
struct ReplayFrame {
    WorldState World;
    FrameInfo Info;
    bool Memories = false;
};

// Reads a frame from its streams, each reader standing at the frame's part of
// its stream: the figures, then the world, whole (full) or as the change
// from frame's world, into frame. A frame that does not carry expectedFrame
// (when given), or whose world is damaged or impossible, throws FormatError
// and leaves frame half read.
void ReadFrameStreams(std::span<ByteReader> streams, bool full,
                      std::optional<int32_t> expectedFrame, ReplayFrame &frame);

// The same for a record as a writer makes it (JoinRecord) whose kind byte
// (kFullRecord or kDeltaRecord) has been read from in: every stream must be
// read to its end.
void ReadFrameRecord(ByteReader &in, uint8_t kind, std::optional<int32_t> expectedFrame,
                     ReplayFrame &frame);

} // namespace formicor::replay
