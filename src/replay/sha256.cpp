/*
 * Computes SHA-256 over a byte span. Whole 64-byte blocks are fed straight from the input, and the
 * remainder with its padding and bit length goes through one or two more blocks. The eight state
 * words are then written out big-endian. Sha256OfFile reads a file whole and hashes it, and
 * HexDigest prints a digest.
 */
#include "sha256.h"

#include "sha256_blocks.h"

#include <fstream>
#include <vector>

namespace formicor {

namespace {

class Sha256State {
  public:
    // count blocks of 64 bytes, on the processor's SHA instructions where
    // it has them.
    void Blocks(const uint8_t *data, size_t count) {
        // The processor check runs once, on the first call, and its answer is kept for the rest of
        // the program.
        static const bool extensions = HaveShaExtensions();
        if (extensions) {
            ShaExtensionBlocks(hash_, data, count);
        } else {
            PlainSha256Blocks(hash_, data, count);
        }
    }

    Sha256Digest Digest() const {
        Sha256Digest digest{};
        for (size_t i = 0; i < 8; ++i) {
            for (size_t j = 0; j < 4; ++j) {
                // Each state word goes out most significant byte first.
                digest[4 * i + j] = static_cast<uint8_t>(hash_[i] >> (24U - 8U * j));
            }
        }
        return digest;
    }

  private:
    Sha256Words hash_ = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
};

} // namespace

Sha256Digest Sha256(std::span<const uint8_t> data) {
    Sha256State state;
    const size_t whole = data.size() / 64 * 64;
    state.Blocks(data.data(), whole / 64);
    // The tail, the 0x80 marker and the bit length fill one or two blocks.
    std::array<uint8_t, 128> tail{};
    const size_t rest = data.size() - whole;
    for (size_t i = 0; i < rest; ++i) {
        tail[i] = data[whole + i];
    }
    tail[rest] = 0x80;
    // The 8-byte length needs room after the marker. For 100 bytes, rest is 36: the marker sits at
    // byte 36 and the length fills bytes 56 to 63 of one block. A rest of 56 to 63 pushes the
    // length into a second block. Empty input gives one block holding only the marker and a zero
    // length.
    const size_t tailSize = rest < 56 ? 64 : 128;
    const uint64_t bits = static_cast<uint64_t>(data.size()) * 8U;
    for (size_t i = 0; i < 8; ++i) {
        tail[tailSize - 1 - i] = static_cast<uint8_t>(bits >> (8U * i));
    }
    state.Blocks(tail.data(), tailSize / 64);
    return state.Digest();
}

std::optional<Sha256Digest> Sha256OfFile(const std::filesystem::path &path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::vector<uint8_t> contents((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
    if (file.bad()) {
        return std::nullopt;
    }
    return Sha256(contents);
}

std::string HexDigest(const Sha256Digest &digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : digest) {
        text += kDigits[byte >> 4U];
        text += kDigits[byte & 0x0FU];
    }
    return text;
}

} // namespace formicor
