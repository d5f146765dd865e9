#pragma once

#include "byte_stream.h"
#include "core/world/world_state.h"
#include "replay_header.h"

#include <cstdint>
#include <optional>

namespace formicor::replay {

// A frame as a replay holds it: the world and the figures on display. Only
// a full record (the first frame of each chunk) holds the ants' and eggs'
// memories; the worlds of the frames after it leave them all zero.
struct ReplayFrame {
    WorldState World;
    FrameInfo Info;
    bool Memories = false;
};

// Reads the rest of a frame record whose kind byte (kFullRecord or
// kDeltaRecord) has been read: the figures, then the world, whole or as the
// change from frame's world, into frame. A record that does not carry
// expectedFrame (when given), or whose world is damaged or impossible, throws
// FormatError and leaves frame half read.
void ReadFrameRecord(ByteReader &in, uint8_t kind, std::optional<int32_t> expectedFrame,
                     ReplayFrame &frame);

} // namespace formicor::replay
