/*
 * Turns frames into replay chunks and a replay file. EncodeFrame writes each frame as a full
 * snapshot at the start of a chunk or as a delta from the frame before. It swaps two world
 * buffers, so the world just encoded becomes the base of the next delta. AddRecord appends records
 * to the open chunk's columns, and compresses and digests the chunk once a record arrives for a
 * full one. FileBytes lays out the header, chunk entries, packed bytes, end record and checksum in
 * the order the reader's IndexChunks expects.
 */
#include "replay_writer.h"

#include "arena_snapshot.h"
#include "record_streams.h"
#include "replay_format.h"
#include "sha256.h"
#include "whole_file.h"

#include <optional>
#include <stdexcept>

namespace formicor::replay {

ReplayWriter::ReplayWriter(ReplayHeader header, size_t memoryBound)
    : header_(std::move(header)), memoryBound_(memoryBound) {}

int32_t ReplayWriter::FirstFrame() const {
    return chunks_.empty() ? openFirst_ : chunks_.front().firstFrame;
}

size_t ReplayWriter::MemoryUse() const {
    size_t open = 0;
    for (const std::vector<uint8_t> &column : openColumns_) {
        open += column.size();
    }
    return chunkBytes_ + open;
}

void ReplayWriter::AddFrame(const WorldState &world, TileIds ids, const FrameInfo &info) {
    NextWorld() = world;
    AddRecord(info.Frame, EncodeFrame(ids, info));
}

std::vector<uint8_t> ReplayWriter::EncodeFrame(TileIds ids, const FrameInfo &info) {
    const WorldState &world = *next_;
    // encodedInChunk_ counts modulo kFramesPerChunk in step with openFrames_ in AddRecord, so the
    // record that opens each chunk is the full one. With N frames per chunk, the 1st, (N+1)th and
    // (2N+1)th frames encoded are full.
    const bool full = encodedInChunk_ == 0;
    encodedInChunk_ = (encodedInChunk_ + 1) % kFramesPerChunk;
    // The streams keep their room from frame to frame.
    StreamWriters &streams = streams_;
    for (ByteWriter &stream : streams) {
        stream.Clear();
    }
    WriteFrameInfo(streams[kInfoStream], info, full ? FrameInfo{} : previousShown_);
    if (full) {
        snapshot_.Clear();
        WriteSnapshot(snapshot_, world, FullRecordContext(info));
        streams[kWorldStream].Varint(static_cast<uint32_t>(snapshot_.Size()));
        streams[kWorldStream].Raw(snapshot_.Bytes());
    } else {
        EncodeDelta(*previous_, {previousAnts_, previousEggs_}, world, ids, streams,
                    memoriesInChanges_);
    }
    // The old previous world becomes the buffer NextWorld hands out for the next capture, so no
    // world is allocated per frame.
    std::swap(previous_, next_);
    previousShown_ = info;
    // The next frame's figures are written against these, without their log lines.
    previousShown_.Log.clear();
    previousAnts_.assign(ids.Ants.begin(), ids.Ants.end());
    previousEggs_.assign(ids.Eggs.begin(), ids.Eggs.end());
    return JoinRecord(full ? kFullRecord : kDeltaRecord, streams);
}

void ReplayWriter::AddRecord(int32_t frame, std::span<const uint8_t> record) {
    // A chunk is closed only when a record for the next chunk arrives, so the last chunk stays
    // open and FileBytes packs it on its own.
    if (openFrames_ == kFramesPerChunk) {
        CloseChunk();
    }
    AppendRecord(record, openFrames_ == 0, openColumns_);
    if (openFrames_ == 0) {
        openFirst_ = frame;
    }
    ++openFrames_;
    ++frames_;
    lastFrame_ = frame;
}

void ReplayWriter::CloseChunk() {
    Chunk chunk = PackChunk(openFirst_, openFrames_, openColumns_, compressor_);
    chunkBytes_ += chunk.compressed.size();
    chunks_.push_back(std::move(chunk));
    for (std::vector<uint8_t> &column : openColumns_) {
        column.clear();
    }
    openFrames_ = 0;
    // Whole chunks are dropped from the front, so the replay still starts at a full record. The
    // loop keeps at least one chunk, even when that chunk alone is above the bound.
    while (memoryBound_ > 0 && chunkBytes_ > memoryBound_ && chunks_.size() > 1) {
        chunkBytes_ -= chunks_.front().compressed.size();
        chunks_.erase(chunks_.begin());
    }
}

ReplayWriter::Chunk ReplayWriter::PackChunk(int32_t firstFrame, int32_t frameCount,
                                            const RecordColumns &columns,
                                            ChunkCompressor &compressor) {
    Chunk chunk;
    chunk.firstFrame = firstFrame;
    chunk.frameCount = frameCount;
    const std::vector<uint8_t> sizes = ColumnSizes(columns);
    std::array<std::span<const uint8_t>, kRecordStreamCount + 1> parts;
    parts[0] = sizes;
    std::copy(columns.begin(), columns.end(), parts.begin() + 1);
    for (const std::span<const uint8_t> part : parts) {
        // rawSize counts the size table and every column, the byte count the reader hands to
        // Decompress.
        chunk.rawSize += static_cast<uint32_t>(part.size());
    }
    chunk.compressed = compressor.Compress(parts);
    chunk.digest = Sha256(chunk.compressed);
    return chunk;
}

void ReplayWriter::WriteChunk(ByteWriter &out, ByteWriter &covered, const Chunk &chunk) {
    ByteWriter entry;
    entry.U32(kChunkTag);
    entry.I32(chunk.firstFrame);
    entry.I32(chunk.frameCount);
    entry.U32(chunk.rawSize);
    entry.U32(static_cast<uint32_t>(chunk.compressed.size()));
    entry.Raw(chunk.digest);
    out.Raw(entry.Bytes());
    covered.Raw(entry.Bytes());
    out.Raw(chunk.compressed);
}

std::vector<uint8_t> ReplayWriter::FileBytes() const {
    // covered: every byte but the packed ones, which their entries' checksums
    // cover; the file ends with its checksum.
    ByteWriter covered;
    covered.Raw(kReplayMagic);
    covered.U16(kReplayVersion);
    ByteWriter header;
    WriteHeader(header, header_);
    covered.U32(static_cast<uint32_t>(header.Size()));
    covered.Raw(header.Bytes());
    std::optional<Chunk> open;
    if (openFrames_ > 0) {
        // The open chunk is packed with a compressor of its own, which leaves the writer's state
        // as it was, so frames can still be added.
        ChunkCompressor compressor;
        open = PackChunk(openFirst_, openFrames_, openColumns_, compressor);
    }
    // The file's size is known before it is written: it grows in one piece.
    size_t packed = open ? kChunkEntrySize + open->compressed.size() : 0;
    for (const Chunk &chunk : chunks_) {
        packed += kChunkEntrySize + chunk.compressed.size();
    }
    ByteWriter out;
    out.Reserve(covered.Size() + packed + kEndSize + Sha256Digest{}.size());
    out.Raw(covered.Bytes());
    for (const Chunk &chunk : chunks_) {
        WriteChunk(out, covered, chunk);
    }
    if (open) {
        WriteChunk(out, covered, *open);
    }
    ByteWriter end;
    end.U32(kEndTag);
    // The count includes the open chunk when it holds frames, matching the chunk entries written
    // above.
    end.U32(static_cast<uint32_t>(chunks_.size() + (openFrames_ > 0 ? 1 : 0)));
    end.I32(lastFrame_);
    out.Raw(end.Bytes());
    covered.Raw(end.Bytes());
    out.Raw(Sha256(covered.Bytes()));
    return out.Take();
}

bool ReplayWriter::Save(const std::filesystem::path &path, std::string &error) const {
    try {
        WriteWholeFile(path, FileBytes());
        return true;
    } catch (const std::runtime_error &failure) {
        error = failure.what();
        return false;
    }
}

} // namespace formicor::replay
