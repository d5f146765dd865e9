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

void SideBySide(std::span<const uint8_t> records, int32_t count,
                std::vector<std::vector<uint8_t>> &columns) {
    ByteReader in(records, "a chunk of the replay");
    columns.resize(kRecordStreamCount + 1);
    for (std::vector<uint8_t> &column : columns) {
        column.clear();
    }
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t kind = in.U8();
        if (kind != (i == 0 ? kFullRecord : kDeltaRecord)) {
            in.Fail("record " + std::to_string(i) + " is of kind " + std::to_string(kind));
        }
        std::array<uint32_t, kRecordStreamCount> sizes{};
        for (uint32_t &size : sizes) {
            size = in.Varint();
        }
        for (size_t s = 0; s < kRecordStreamCount; ++s) {
            const std::span<const uint8_t> piece = in.Raw(sizes[s]);
            columns[s + 1].insert(columns[s + 1].end(), piece.begin(), piece.end());
        }
    }
    if (!in.AtEnd()) {
        in.Fail("bytes follow its last record");
    }
    ByteWriter sizes;
    for (size_t s = 0; s < kRecordStreamCount; ++s) {
        sizes.Varint(static_cast<uint32_t>(columns[s + 1].size()));
    }
    columns[0] = sizes.Take();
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
