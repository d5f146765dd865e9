#include "zstd_block.h"

#include "byte_stream.h"

#include <zstd.h>

#include <string>

namespace formicor::replay {

namespace {
// Small enough to keep recording cheap, strong enough on the alike columns.
constexpr int kLevel = 3;
} // namespace

std::vector<uint8_t> Compress(std::span<const uint8_t> bytes) {
    std::vector<uint8_t> out(ZSTD_compressBound(bytes.size()));
    const size_t size = ZSTD_compress(out.data(), out.size(), bytes.data(), bytes.size(), kLevel);
    if (ZSTD_isError(size) != 0) {
        throw FormatError(std::string("compression failed: ") + ZSTD_getErrorName(size));
    }
    out.resize(size);
    return out;
}

std::vector<uint8_t> Decompress(std::span<const uint8_t> compressed, size_t rawSize) {
    std::vector<uint8_t> out(rawSize);
    const size_t size =
        ZSTD_decompress(out.data(), out.size(), compressed.data(), compressed.size());
    if (ZSTD_isError(size) != 0) {
        throw FormatError(std::string("a chunk of the replay does not unpack: ") +
                          ZSTD_getErrorName(size));
    }
    if (size != rawSize) {
        throw FormatError("a chunk of the replay unpacks to " + std::to_string(size) +
                          " bytes instead of " + std::to_string(rawSize));
    }
    return out;
}

} // namespace formicor::replay
