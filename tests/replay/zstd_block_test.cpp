// Packed chunks: what comes back is exactly what was packed, each part in a
// frame of its own, and a packed chunk that does not unpack to the size it
// is said to hold is refused.
#include "replay/byte_stream.h"
#include "replay/zstd_block.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace formicor::test {
namespace {

std::vector<uint8_t> SomeBytes() {
    std::vector<uint8_t> bytes(100000);
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>((i * 7919) % 251 + i / 1000);
    }
    return bytes;
}

// Three parts, the middle one empty: 100000 bytes and 5000 more.
std::vector<std::vector<uint8_t>> SomeParts() {
    const std::vector<uint8_t> bytes = SomeBytes();
    return {bytes, {}, {bytes.begin(), bytes.begin() + 5000}};
}

// A chunk packed by a compressor of its own.
std::vector<uint8_t> Packed(const std::vector<std::vector<uint8_t>> &parts) {
    const std::vector<std::span<const uint8_t>> spans(parts.begin(), parts.end());
    return replay::ChunkCompressor().Compress(spans);
}

TEST(ZstdBlockTest, PackedPartsComeBackOneAfterTheOther) {
    const std::vector<std::vector<uint8_t>> parts = SomeParts();
    std::vector<uint8_t> joined = parts[0];
    joined.insert(joined.end(), parts[2].begin(), parts[2].end());
    const std::vector<uint8_t> packed = Packed(parts);
    EXPECT_LT(packed.size(), joined.size());
    EXPECT_EQ(replay::Decompress(packed, joined.size()), joined);
}

// A recording packs chunk after chunk with one compressor: what it packs must
// not depend on the chunks before, or the same contest would not give the
// same bytes.
TEST(ZstdBlockTest, AKeptCompressorPacksEachChunkAsAFreshOneDoes) {
    const std::vector<std::vector<uint8_t>> large = SomeParts();
    const std::vector<std::vector<uint8_t>> small = {{large[0].begin() + 7, large[0].begin() + 900},
                                                     {1, 2, 3, 4}};
    replay::ChunkCompressor kept;
    for (const auto &parts : {large, small, large, small}) {
        const std::vector<std::span<const uint8_t>> spans(parts.begin(), parts.end());
        const std::vector<uint8_t> packed = kept.Compress(spans);
        EXPECT_EQ(packed, Packed(parts));
        std::vector<uint8_t> joined;
        for (const std::vector<uint8_t> &part : parts) {
            joined.insert(joined.end(), part.begin(), part.end());
        }
        EXPECT_EQ(replay::Decompress(packed, joined.size()), joined);
    }
}

TEST(ZstdBlockTest, WrongSizesAndCutOrLongerFramesAreRefused) {
    const std::vector<uint8_t> packed = Packed(SomeParts());
    const size_t rawSize = 105000;
    std::vector<uint8_t> longer = packed;
    longer.push_back(0);
    struct Case {
        const char *name;
        std::vector<uint8_t> packed;
        size_t rawSize;
        const char *message;
    };
    const std::vector<Case> cases = {
        {"a chunk said to hold 256 MiB", packed, size_t{256} << 20U, "declare 105000 bytes"},
        {"a chunk said to hold less", packed, rawSize - 1, "declare more than 104999 bytes"},
        {"cut short", {packed.begin(), packed.end() - 9}, rawSize, "cut short"},
        {"bytes after the frames", longer, rawSize, "does not start where it should"},
        {"no frame at all", {1, 2, 3}, 3, "does not start where it should"},
    };
    for (const Case &bad : cases) {
        SCOPED_TRACE(bad.name);
        try {
            replay::Decompress(bad.packed, bad.rawSize);
            ADD_FAILURE() << "unpacked";
        } catch (const FormatError &error) {
            EXPECT_NE(std::string(error.what()).find(bad.message), std::string::npos)
                << error.what();
        }
    }
}

} // namespace
} // namespace formicor::test
