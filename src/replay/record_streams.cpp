#include "record_streams.h"

namespace formicor::replay {

namespace {

// Where one record's head (kind and sizes) and streams lie.
struct RecordLayout {
    std::span<const uint8_t> head;
    std::array<uint32_t, kRecordStreamCount> sizes{};
};

RecordLayout ReadHead(ByteReader &in, std::span<const uint8_t> bytes, size_t start) {
    RecordLayout layout;
    in.U8();
    for (uint32_t &size : layout.sizes) {
        size = in.Varint();
    }
    layout.head = bytes.subspan(start, bytes.size() - in.Remaining() - start);
    return layout;
}

} // namespace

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

std::vector<ByteReader> ReadRecordStreams(ByteReader &in) {
    std::array<uint32_t, kRecordStreamCount> sizes{};
    for (uint32_t &size : sizes) {
        size = in.Varint();
    }
    std::vector<ByteReader> streams;
    streams.reserve(kRecordStreamCount);
    for (uint32_t size : sizes) {
        streams.emplace_back(in.Raw(size), "a frame of the replay");
    }
    return streams;
}

std::vector<std::vector<uint8_t>> SideBySide(std::span<const uint8_t> records, int32_t count) {
    ByteReader in(records, "a chunk of the replay");
    std::vector<std::vector<uint8_t>> columns(kRecordStreamCount + 1);
    std::vector<RecordLayout> layouts;
    std::vector<std::array<std::span<const uint8_t>, kRecordStreamCount>> pieces;
    for (int32_t i = 0; i < count; ++i) {
        layouts.push_back(ReadHead(in, records, records.size() - in.Remaining()));
        auto &streams = pieces.emplace_back();
        for (size_t s = 0; s < kRecordStreamCount; ++s) {
            streams[s] = in.Raw(layouts.back().sizes[s]);
        }
    }
    if (!in.AtEnd()) {
        in.Fail("bytes follow its last record");
    }
    for (const RecordLayout &layout : layouts) {
        columns[0].insert(columns[0].end(), layout.head.begin(), layout.head.end());
    }
    for (size_t s = 0; s < kRecordStreamCount; ++s) {
        for (const auto &streams : pieces) {
            columns[s + 1].insert(columns[s + 1].end(), streams[s].begin(), streams[s].end());
        }
    }
    return columns;
}

std::vector<uint8_t> Interleave(std::span<const uint8_t> chunk, int32_t count) {
    ByteReader in(chunk, "a chunk of the replay");
    std::vector<RecordLayout> layouts;
    for (int32_t i = 0; i < count; ++i) {
        layouts.push_back(ReadHead(in, chunk, chunk.size() - in.Remaining()));
    }
    std::vector<std::array<std::span<const uint8_t>, kRecordStreamCount>> pieces(layouts.size());
    for (size_t s = 0; s < kRecordStreamCount; ++s) {
        for (size_t i = 0; i < layouts.size(); ++i) {
            pieces[i][s] = in.Raw(layouts[i].sizes[s]);
        }
    }
    if (!in.AtEnd()) {
        in.Fail("bytes follow its last stream");
    }
    std::vector<uint8_t> out;
    out.reserve(chunk.size());
    for (size_t i = 0; i < layouts.size(); ++i) {
        out.insert(out.end(), layouts[i].head.begin(), layouts[i].head.end());
        for (const std::span<const uint8_t> piece : pieces[i]) {
            out.insert(out.end(), piece.begin(), piece.end());
        }
    }
    return out;
}

} // namespace formicor::replay
