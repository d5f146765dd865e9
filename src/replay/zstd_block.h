#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace formicor::replay {

// One zstd frame holding bytes.
std::vector<uint8_t> Compress(std::span<const uint8_t> bytes);

// Unpacks a zstd frame that must hold exactly rawSize bytes; anything else
// throws FormatError.
std::vector<uint8_t> Decompress(std::span<const uint8_t> compressed, size_t rawSize);

} // namespace formicor::replay
