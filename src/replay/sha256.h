#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace formicor {

using Sha256Digest = std::array<uint8_t, 32>;

// The SHA-256 digest of a block of bytes.
Sha256Digest Sha256(std::span<const uint8_t> data);

// The digest of a file's contents; nullopt when it cannot be read.
std::optional<Sha256Digest> Sha256OfFile(const std::filesystem::path &path);

// The digest as 64 lower-case hexadecimal digits.
std::string HexDigest(const Sha256Digest &digest);

} // namespace formicor
