#pragma once

#include "byte_stream.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace formicor::replay {

// A frame record keeps each kind of value in a stream of its own, so that a
// chunk can lay every record's stream of one kind side by side: alike values
// then lie together and zstd codes each kind with tables of its own.
enum RecordStream : size_t {
    kInfoStream,    // the frame's figures, fault and log lines
    kWorldStream,   // a full record's snapshot, or a delta's counter, random state, counts
    kGroundCells,   // ground cells that differ from the forecast, as distances
    kGroundKinds,   // their kinds XORed with the forecast ones
    kGroundAmounts, // their amounts' changes from the forecast
    kScentCells,    // changed scent cells as distances
    kScentValues,   // their scents
    kAntTable,      // the ants' count and which ants of the frame before live on
    // The moves and energies of the ants that took no action and of those
    // that did (ate, dropped, cut or laid) follow two ways of their own:
    // each has two streams.
    kAntActions, // the ants' step flags joined with their aggression changes
    kAntMoves,   // the ants' moves joined with their turns
    kAntActingMoves,
    kAntEnergies, // the ants' energies against the expected ones
    kAntActingEnergies,
    kAntMasks,       // per ant the other fields that differ from their guesses
    kAntOtherFields, // those fields
    kAntRareParts,   // the rarely used high bits and escaped values of the joined columns
    kEggReferences,
    kEggFields, // every egg field in one stream
    // A change that carries the memories (the live window's records): the
    // ants', then the eggs' masks, step codes and words.
    kAntMemoryMasks,
    kAntMemoryCodes,
    kAntMemoryWords,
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

// A chunk keeps its records as columns: first the varint size of every
// stream's column (ColumnSizes, made when the chunk is packed), then every
// record's first stream, every record's second stream, and so on.
// AppendRecord adds a record's streams to the columns, one per stream; first
// says whether the record opens its chunk, which must then be a full record,
// and else a change. A record that does not parse throws FormatError and
// leaves the columns as they were.
using RecordColumns = std::array<std::vector<uint8_t>, kRecordStreamCount>;
void AppendRecord(std::span<const uint8_t> record, bool first, RecordColumns &columns);
std::vector<uint8_t> ColumnSizes(const RecordColumns &columns);

// The readers of an unpacked chunk's columns, one per stream, each standing
// at its first record's part; what names the chunk in their messages.
std::vector<ByteReader> SplitColumns(std::span<const uint8_t> chunk, const std::string &what);

} // namespace formicor::replay
