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
// but kInfoStream): changed ground and scent cells, and every ant and egg as
// the difference to the tile it continues.
void EncodeDelta(const WorldState &previous, TileIds previousIds, const WorldState &next,
                 TileIds nextIds, StreamWriters &streams);

// Turns world into the next world described by a delta's streams. A damaged
// delta throws FormatError.
void ApplyDelta(std::span<ByteReader> streams, WorldState &world);

} // namespace formicor::replay
