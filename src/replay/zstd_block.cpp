#include "zstd_block.h"

#include "byte_stream.h"

#include <zstd.h>

#include <algorithm>
#include <memory>
#include <string>

namespace formicor::replay {

namespace {

// zstd's fastest regular level: the columns are runs of small codes that
// its entropy coding packs nearly as well as higher levels do (the sample
// match's file is 2 % larger than at the default level 3) in about half the
// time.
constexpr int kLevel = 1;
// The first piece of room the unpacked bytes get; it doubles as they come.
constexpr size_t kFirstRoom = size_t{64} << 10U;
constexpr uint8_t kChecksumFlag = 1U << 2U;
constexpr size_t kFrameHeaderStart = 4;

struct ContextFree {
    void operator()(ZSTD_DCtx *context) const { ZSTD_freeDCtx(context); }
};

[[noreturn]] void Refuse(const std::string &problem) {
    throw FormatError("a chunk of the replay does not unpack: " + problem);
}

} // namespace

ChunkCompressor::ChunkCompressor() : context_(ZSTD_createCCtx()) {
    if (!context_) {
        throw FormatError("no memory to pack a chunk of the replay");
    }
    // Each frame carries its content size and a checksum of the content, so
    // that a damaged chunk is found as it is unpacked.
    ZSTD_CCtx_setParameter(context_.get(), ZSTD_c_compressionLevel, kLevel);
    ZSTD_CCtx_setParameter(context_.get(), ZSTD_c_checksumFlag, 1);
    ZSTD_CCtx_setParameter(context_.get(), ZSTD_c_contentSizeFlag, 1);
}

ChunkCompressor::~ChunkCompressor() = default;
ChunkCompressor::ChunkCompressor(ChunkCompressor &&) noexcept = default;
ChunkCompressor &ChunkCompressor::operator=(ChunkCompressor &&) noexcept = default;

void ChunkCompressor::ContextFree::operator()(ZSTD_CCtx_s *context) const {
    ZSTD_freeCCtx(context);
}

std::vector<uint8_t> ChunkCompressor::Compress(std::span<const std::span<const uint8_t>> parts) {
    size_t bound = 0;
    for (const std::span<const uint8_t> part : parts) {
        bound += part.empty() ? 0 : ZSTD_compressBound(part.size());
    }
    if (room_.size() < bound) {
        room_.resize(bound);
    }
    size_t packed = 0;
    for (const std::span<const uint8_t> part : parts) {
        if (part.empty()) {
            continue;
        }
        const size_t size = ZSTD_compress2(context_.get(), room_.data() + packed,
                                           room_.size() - packed, part.data(), part.size());
        if (ZSTD_isError(size) != 0) {
            throw FormatError(std::string("compression failed: ") + ZSTD_getErrorName(size));
        }
        packed += size;
    }
    return {room_.begin(), room_.begin() + static_cast<std::ptrdiff_t>(packed)};
}

std::vector<uint8_t> Decompress(std::span<const uint8_t> compressed, size_t rawSize) {
    // Every frame's header is checked before anything is unpacked.
    size_t declaredTotal = 0;
    for (size_t offset = 0; offset < compressed.size();) {
        const std::span<const uint8_t> rest = compressed.subspan(offset);
        if (rest.size() < kFrameHeaderStart + 1 ||
            ByteReader(rest.first(4), "a frame").U32() != ZSTD_MAGICNUMBER) {
            Refuse("a frame does not start where it should");
        }
        const unsigned long long declared = ZSTD_getFrameContentSize(rest.data(), rest.size());
        if (declared == ZSTD_CONTENTSIZE_ERROR || declared == ZSTD_CONTENTSIZE_UNKNOWN) {
            Refuse("a frame header is damaged");
        }
        // The frame header descriptor follows the 4-byte magic; its bit 2
        // says whether the frame ends with a checksum of its content.
        if ((rest[kFrameHeaderStart] & kChecksumFlag) == 0) {
            Refuse("a frame carries no checksum");
        }
        if (declared > rawSize - declaredTotal) {
            Refuse("its frames declare more than " + std::to_string(rawSize) + " bytes");
        }
        declaredTotal += static_cast<size_t>(declared);
        const size_t frameSize = ZSTD_findFrameCompressedSize(rest.data(), rest.size());
        if (ZSTD_isError(frameSize) != 0) {
            Refuse(std::string("a frame is cut short or damaged: ") + ZSTD_getErrorName(frameSize));
        }
        offset += frameSize;
    }
    if (declaredTotal != rawSize) {
        Refuse("its frames declare " + std::to_string(declaredTotal) + " bytes instead of " +
               std::to_string(rawSize));
    }
    const std::unique_ptr<ZSTD_DCtx, ContextFree> context(ZSTD_createDCtx());
    if (!context) {
        throw FormatError("no memory to unpack a chunk of the replay");
    }
    // The room grows with the bytes that actually come out, so a size that
    // a damaged file declares is never allocated ahead of them. One byte
    // beyond rawSize shows a chunk that unpacks to more.
    std::vector<uint8_t> out;
    ZSTD_inBuffer input{compressed.data(), compressed.size(), 0};
    size_t produced = 0;
    for (;;) {
        if (produced == out.size()) {
            if (out.size() == rawSize + 1) {
                Refuse("it holds more than " + std::to_string(rawSize) + " bytes");
            }
            out.resize(std::min(rawSize + 1, std::max(kFirstRoom, 2 * out.size())));
        }
        ZSTD_outBuffer output{out.data(), out.size(), produced};
        const size_t result = ZSTD_decompressStream(context.get(), &output, &input);
        produced = output.pos;
        if (ZSTD_isError(result) != 0) {
            Refuse(ZSTD_getErrorName(result));
        }
        // 0 ends a frame; the next one, if any, follows.
        if (result == 0 && input.pos == input.size) {
            break;
        }
        if (result != 0 && input.pos == input.size && produced < out.size()) {
            Refuse("it ends too early");
        }
    }
    if (input.pos != input.size) {
        Refuse("bytes follow its end");
    }
    if (produced != rawSize) {
        Refuse("it holds " + std::to_string(produced) + " bytes instead of " +
               std::to_string(rawSize));
    }
    out.resize(produced);
    return out;
}

} // namespace formicor::replay
