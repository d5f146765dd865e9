#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace formicor::replay {

// One zstd frame for each part that is not empty, one after the other: each
// part is coded with tables of its own.
std::vector<uint8_t> Compress(std::span<const std::vector<uint8_t>> parts);

// Unpacks zstd frames, laid one after the other, that must hold exactly
// rawSize bytes together; anything else throws FormatError.
std::vector<uint8_t> Decompress(std::span<const uint8_t> compressed, size_t rawSize);

} // namespace formicor::replay
