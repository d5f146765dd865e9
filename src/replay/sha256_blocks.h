#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// SHA-256's compression function, which folds 64-byte blocks into the eight
// state words: in plain code, and on the SHA extensions of x86 processors,
// which do it in a fraction of the time.
namespace formicor {

using Sha256Words = std::array<uint32_t, 8>;

void PlainSha256Blocks(Sha256Words &state, const uint8_t *data, size_t count);

// Whether this processor has the SHA extensions (with SSSE3 and SSE4.1).
bool HaveShaExtensions();
// Only to be called when HaveShaExtensions().
void ShaExtensionBlocks(Sha256Words &state, const uint8_t *data, size_t count);

} // namespace formicor
