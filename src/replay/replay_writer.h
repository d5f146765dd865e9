#pragma once

#include "byte_stream.h"
#include "core/world/world_state.h"
#include "record_streams.h"
#include "replay_format.h"
#include "replay_header.h"
#include "sha256.h"
#include "world_delta.h"
#include "zstd_block.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace formicor::replay {

// Builds a replay in memory, one frame after the other. Each chunk of
// frames opens with a full record and is compressed as soon as it is
// complete. With a memory bound the oldest chunks are let go once the
// compressed chunks outgrow it, so the replay then starts later.
class ReplayWriter {
  public:
    // memoryBound in bytes; 0 keeps everything.
    explicit ReplayWriter(ReplayHeader header, size_t memoryBound = 0);

    // Frames come in order, one frame number after the other.
    void AddFrame(const WorldState &world, TileIds ids, const FrameInfo &info);

    // A replay may be built in two places: one writer encodes the frames
    // (EncodeFrame), another one, with the same header, keeps the bytes
    // (AddRecord) and makes the file. Both see every frame in order.
    //
    // EncodeFrame encodes the world left in NextWorld, a state kept from
    // frame to frame, so that capturing a frame into it allocates nothing.
    WorldState &NextWorld() { return *next_; }
    // Whether EncodeFrame reads the memories of the next world: a change
    // without them does not, so they need not be captured.
    bool NextNeedsMemories() const { return encodedInChunk_ == 0 || memoriesInChanges_; }
    std::vector<uint8_t> EncodeFrame(TileIds ids, const FrameInfo &info);
    void AddRecord(int32_t frame, std::span<const uint8_t> record);

    // Before the first frame: every change will also carry the memories, as a contest
    // needs whose frames go on elsewhere; a file keeps them only at its full
    // records otherwise.
    void CarryMemoriesInChanges() { memoriesInChanges_ = true; }

    bool Empty() const { return frames_ == 0; }
    int32_t FirstFrame() const;
    int32_t LastFrame() const { return lastFrame_; }
    // The bytes held: compressed chunks and the open one.
    size_t MemoryUse() const;

    // The whole replay file as it stands; the writer can go on after it.
    std::vector<uint8_t> FileBytes() const;
    // Writes FileBytes to path whole or not at all (see WriteWholeFile); on
    // failure returns false with the reason.
    bool Save(const std::filesystem::path &path, std::string &error) const;

  private:
    struct Chunk {
        int32_t firstFrame = 0;
        int32_t frameCount = 0;
        uint32_t rawSize = 0;
        std::vector<uint8_t> compressed;
        Sha256Digest digest{};
    };

    void CloseChunk();
    static Chunk PackChunk(int32_t firstFrame, int32_t frameCount, const RecordColumns &columns,
                           ChunkCompressor &compressor);
    // Writes the chunk to out, and its entry without the packed bytes to
    // covered, the bytes the file's checksum covers.
    static void WriteChunk(ByteWriter &out, ByteWriter &covered, const Chunk &chunk);

    ReplayHeader header_;
    size_t memoryBound_;
    std::vector<Chunk> chunks_;
    size_t chunkBytes_ = 0;
    // The open chunk's records, laid out as columns as they come; the
    // columns and the compressor keep their room from chunk to chunk.
    RecordColumns openColumns_;
    ChunkCompressor compressor_;
    int32_t openFirst_ = 0;
    int32_t openFrames_ = 0;
    int64_t frames_ = 0;
    int32_t lastFrame_ = 0;
    // The encoder's side: where the next frame falls in its chunk, and the
    // frame before it.
    int32_t encodedInChunk_ = 0;
    bool memoriesInChanges_ = false;
    std::unique_ptr<WorldState> previous_ = std::make_unique<WorldState>();
    std::unique_ptr<WorldState> next_ = std::make_unique<WorldState>();
    FrameInfo previousShown_;
    std::vector<uint64_t> previousAnts_;
    std::vector<uint64_t> previousEggs_;
    StreamWriters streams_;
    // A full record's snapshot, before it is copied into its stream.
    ByteWriter snapshot_;
};

} // namespace formicor::replay
