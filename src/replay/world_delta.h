#pragma once

#include "byte_stream.h"
#include "core/world/world_state.h"
#include "record_streams.h"

#include <cstdint>
#include <span>

namespace formicor::replay {

// Which tile of the previous world each tile of the next one continues, by
// the serial the arena gave it: ids[i] belongs to the i-th ant (or egg) of
// its world.
struct TileIds {
    std::span<const uint64_t> Ants;
    std::span<const uint64_t> Eggs;
};

// Writes the change from previous to next into the record's streams (all
// but kInfoStream): the ground and scent cells that differ from the
// forecast, and every ant and egg as the difference to the tile it
// continues; the memories only when memories is true (a replay file keeps
// them at its full records only).
void EncodeDelta(const WorldState &previous, TileIds previousIds, const WorldState &next,
                 TileIds nextIds, StreamWriters &streams, bool memories);

// Turns world into the next world described by a delta's streams and
// returns whether the delta carried the memories; without them every
// memory of the new world is zero. A damaged delta throws FormatError.
bool ApplyDelta(std::span<ByteReader> streams, WorldState &world);

} // namespace formicor::replay
