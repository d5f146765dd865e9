#include "gzip_bytes.h"

#include <zlib.h>

#include <stdexcept>

namespace formicor::page {

namespace {

// zlib's window bits for a gzip header and trailer around the deflate data.
constexpr int kGzipWindowBits = 15 + 16;
constexpr int kMemoryLevel = 9;
// The gzip header's operating system byte: zlib writes the one it was built
// for, so that Windows builds would write other bytes than Linux builds. Both
// write Unix's, and a page is the same wherever it was written.
constexpr int kUnixSystem = 3;

} // namespace

std::vector<uint8_t> Gzip(std::span<const uint8_t> bytes) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindowBits, kMemoryLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("zlib could not start compressing");
    }
    gz_header header{};
    header.os = kUnixSystem;
    if (deflateSetHeader(&stream, &header) != Z_OK) {
        deflateEnd(&stream);
        throw std::runtime_error("zlib could not start compressing");
    }
    std::vector<uint8_t> packed(deflateBound(&stream, static_cast<uLong>(bytes.size())));
    // zlib takes a non-const pointer but does not write through it.
    stream.next_in = const_cast<Bytef *>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    const int result = deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        throw std::runtime_error("zlib could not compress the page's frames");
    }
    return packed;
}

} // namespace formicor::page
