#pragma once

#include "byte_stream.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace formicor::replay {

// A frame record keeps each kind of value in a stream of its own, so that a
// chunk can lay every record's stream of one kind side by side: alike values
// then lie together and zstd codes each kind with tables of its own.
enum RecordStream : size_t {
    kInfoStream,    // the frame's figures, fault and log lines
    kWorldStream,   // a full record's snapshot, or a delta's counter, random state, counts
    kGroundCells,   // changed ground cells as distances
    kGroundKinds,   // their kinds XORed with the old
    kGroundAmounts, // their amounts' changes
    kScentCells,    // changed scent cells as distances
    kScentValues,   // their scents
    kAntReferences,
    kAntFields, // eleven streams, one per ant field
    kAntLastSteps = kAntFields + 11,
    kAntMemoryMasks,
    kAntMemoryCodes,
    kAntMemoryWords,
    kEggReferences,
    kEggFields, // every egg field in one stream
    kEggMemoryMasks,
    kEggMemoryCodes,
    kEggMemoryWords,
    kRecordStreamCount
};

using StreamWriters = std::array<ByteWriter, kRecordStreamCount>;

// A record: u8 kind, the varint size of every stream, then the streams.
std::vector<uint8_t> JoinRecord(uint8_t kind, const StreamWriters &streams);

// Reads the stream sizes and the streams of a record whose kind byte has
// been read from in; in then stands after the record.
std::vector<ByteReader> ReadRecordStreams(ByteReader &in);

// A chunk's records (count of them, one after the other) laid out as the
// records' kinds and sizes, then every record's first stream, every
// record's second stream, and so on; Interleave undoes it. The byte count
// stays the same. Records that do not parse throw FormatError.
std::vector<uint8_t> SideBySide(std::span<const uint8_t> records, int32_t count);
std::vector<uint8_t> Interleave(std::span<const uint8_t> chunk, int32_t count);

} // namespace formicor::replay
