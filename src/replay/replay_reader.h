#pragma once

#include "frame_record.h"
#include "replay_header.h"
#include "sha256.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace formicor::replay {

// A replay file read into memory. Opening checks the checksums of the header,
// the chunk index and every chunk, and reads every frame's figures, so that
// a damaged file is refused before any of it is shown; a chunk's worlds are
// built when a frame in it is asked for. Anything damaged, truncated or
// foreign throws FormatError naming the chunk or frame.
class ReplayReader {
  public:
    static ReplayReader Open(const std::filesystem::path &path);
    explicit ReplayReader(std::vector<uint8_t> bytes);

    const ReplayHeader &Header() const { return header_; }
    int32_t FirstFrame() const { return chunks_.front().firstFrame; }
    int32_t LastFrame() const { return lastFrame_; }

    // The world and figures of a frame within FirstFrame..LastFrame. Going
    // on to the next frame costs one delta; any other frame at most one
    // chunk's worth.
    const ReplayFrame &Seek(int32_t frame);

    // The full frame (the first of its chunk, with the memories) at or
    // before a frame within FirstFrame..LastFrame.
    int32_t FullFrameBefore(int32_t frame) const { return ChunkOf(frame).firstFrame; }

    // Every frame's figures in order, without building the worlds.
    void ForEachFrameInfo(const std::function<void(const FrameInfo &)> &visit) const;

  private:
    struct ChunkEntry {
        int32_t firstFrame = 0;
        int32_t frameCount = 0;
        uint32_t rawSize = 0;
        Sha256Digest digest{};
        std::span<const uint8_t> compressed;
    };

    void IndexChunks(size_t start);
    std::string ChunkName(const ChunkEntry &chunk) const;
    // The chunk's unpacked bytes, once its checksums have been checked.
    std::vector<uint8_t> Unpack(const ChunkEntry &chunk) const;
    const ChunkEntry &ChunkOf(int32_t frame) const;
    void LoadChunk(const ChunkEntry &chunk);
    void ReadRecord();

    std::vector<uint8_t> bytes_;
    ReplayHeader header_;
    std::vector<ChunkEntry> chunks_;
    int32_t lastFrame_ = 0;

    // The unpacked chunk being read, its columns standing at the next record,
    // and how many of its records have been read.
    const ChunkEntry *loaded_ = nullptr;
    std::vector<uint8_t> raw_;
    std::vector<ByteReader> columns_;
    int32_t recordsRead_ = 0;
    bool positioned_ = false;
    ReplayFrame current_;
};

} // namespace formicor::replay
