/*
 * Splits a frame record into its streams and lays the records of a chunk out as columns.
 * JoinRecord writes the kind byte, every stream's varint size, then the streams. AppendRecord
 * takes such a record apart and appends each stream to its column. ColumnSizes gives the size
 * prefix that SplitColumns reads back, through ReadSizedStreams, as one reader per column.
 */
#include "record_streams.h"

#include "replay_format.h"

namespace formicor::replay {

std::vector<uint8_t> JoinRecord(uint8_t kind, const StreamWriters &streams) {
    ByteWriter out;
    out.U8(kind);
    for (const ByteWriter &stream : streams) {
        out.Varint(static_cast<uint32_t>(stream.Size()));
    }
    for (const ByteWriter &stream : streams) {
        out.Raw(stream.Bytes());
    }
    return out.Take();
}

namespace {

// The varint sizes of every stream, then the streams themselves: one reader
// each, named what in its messages.
std::vector<ByteReader> ReadSizedStreams(ByteReader &in, const std::string &what) {
    // All sizes come before any stream, so they are read first and the streams sliced after. The
    // readers view in's bytes without copying them.
    std::array<uint32_t, kRecordStreamCount> sizes{};
    for (uint32_t &size : sizes) {
        size = in.Varint();
    }
    std::vector<ByteReader> streams;
    streams.reserve(kRecordStreamCount);
    for (uint32_t size : sizes) {
        streams.emplace_back(in.Raw(size), what);
    }
    return streams;
}

} // namespace

std::vector<ByteReader> ReadRecordStreams(ByteReader &in) {
    return ReadSizedStreams(in, "a frame of the replay");
}

void AppendRecord(std::span<const uint8_t> record, bool first, RecordColumns &columns) {
    ByteReader in(record, "a frame record");
    const uint8_t kind = in.U8();
    // The first record of a chunk must be full and every later one a change.
    if (kind != (first ? kFullRecord : kDeltaRecord)) {
        in.Fail("a record of kind " + std::to_string(kind) + " stands where a " +
                (first ? "full record" : "change") + " belongs");
    }
    // Every stream is found before any is added, so that a record cut short
    // adds nothing.
    std::array<uint32_t, kRecordStreamCount> sizes{};
    for (uint32_t &size : sizes) {
        size = in.Varint();
    }
    std::array<std::span<const uint8_t>, kRecordStreamCount> pieces;
    for (size_t s = 0; s < kRecordStreamCount; ++s) {
        pieces[s] = in.Raw(sizes[s]);
    }
    if (!in.AtEnd()) {
        in.Fail("bytes follow its last stream");
    }
    for (size_t s = 0; s < kRecordStreamCount; ++s) {
        columns[s].insert(columns[s].end(), pieces[s].begin(), pieces[s].end());
    }
}

std::vector<uint8_t> ColumnSizes(const RecordColumns &columns) {
    ByteWriter sizes;
    for (const std::vector<uint8_t> &column : columns) {
        // In enum order, the order in which ReadSizedStreams reads them back.
        sizes.Varint(static_cast<uint32_t>(column.size()));
    }
    return sizes.Take();
}

std::vector<ByteReader> SplitColumns(std::span<const uint8_t> chunk, const std::string &what) {
    ByteReader in(chunk, what);
    std::vector<ByteReader> columns = ReadSizedStreams(in, what);
    if (!in.AtEnd()) {
        in.Fail("bytes follow its last column");
    }
    return columns;
}

} // namespace formicor::replay
