#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct ZSTD_CCtx_s;

namespace formicor::replay {

// Packs chunk after chunk: one zstd frame for each part that is not empty,
// one after the other, each part coded with tables of its own. The zstd
// context and the room the frames are packed into are kept from one chunk to
// the next, so that a recording does not set them up anew, page by page, for
// every chunk.
class ChunkCompressor {
  public:
    ChunkCompressor();
    ~ChunkCompressor();
    ChunkCompressor(ChunkCompressor &&) noexcept;
    ChunkCompressor &operator=(ChunkCompressor &&) noexcept;

    std::vector<uint8_t> Compress(std::span<const std::span<const uint8_t>> parts);

  private:
    struct ContextFree {
        void operator()(ZSTD_CCtx_s *context) const;
    };
    std::unique_ptr<ZSTD_CCtx_s, ContextFree> context_;
    std::vector<uint8_t> room_;
};

// Unpacks zstd frames, laid one after the other, that must hold exactly
// rawSize bytes together; anything else throws FormatError.
std::vector<uint8_t> Decompress(std::span<const uint8_t> compressed, size_t rawSize);

} // namespace formicor::replay
