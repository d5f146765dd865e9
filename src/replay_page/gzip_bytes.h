#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace formicor::page {

// The bytes as one gzip member (zlib's deflate at its best compression), the
// form a browser's DecompressionStream("gzip") unpacks.
std::vector<uint8_t> Gzip(std::span<const uint8_t> bytes);

} // namespace formicor::page
