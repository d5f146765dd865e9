// Packed chunks: what comes back is exactly what was packed, and a packed
// chunk that does not unpack to the size it is said to hold is refused.
#include "replay/byte_stream.h"
#include "replay/zstd_block.h"

#include <gtest/gtest.h>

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

TEST(ZstdBlockTest, PackedBytesComeBack) {
    const std::vector<uint8_t> bytes = SomeBytes();
    const std::vector<uint8_t> packed = replay::Compress(bytes);
    EXPECT_LT(packed.size(), bytes.size());
    EXPECT_EQ(replay::Decompress(packed, bytes.size()), bytes);
}

TEST(ZstdBlockTest, WrongSizesAndCutOrLongerFramesAreRefused) {
    const std::vector<uint8_t> bytes = SomeBytes();
    const std::vector<uint8_t> packed = replay::Compress(bytes);
    std::vector<uint8_t> longer = packed;
    longer.push_back(0);
    struct Case {
        const char *name;
        std::vector<uint8_t> packed;
        size_t rawSize;
        const char *message;
    };
    const std::vector<Case> cases = {
        {"a chunk said to hold 256 MiB", packed, size_t{256} << 20U, "declares 100000 bytes"},
        {"a chunk said to hold less", packed, bytes.size() - 1, "declares 100000 bytes"},
        {"cut short", {packed.begin(), packed.end() - 9}, bytes.size(), "ends too early"},
        {"bytes after the frame", longer, bytes.size(), "bytes follow its end"},
        {"no frame at all", {1, 2, 3}, 3, "frame header is damaged"},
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
