// SHA-256 against the published test vectors, around the block boundaries.
#include "replay/sha256.h"
#include "replay/sha256_blocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formicor::test {
namespace {

std::string DigestOf(const std::string &text) {
    return HexDigest(Sha256({reinterpret_cast<const uint8_t *>(text.data()), text.size()}));
}

TEST(Sha256Test, KnownDigests) {
    struct Case {
        std::string input;
        const char *digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits the first block.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case &known : cases) {
        EXPECT_EQ(DigestOf(known.input), known.digest) << known.input.size() << " bytes";
    }
}

// The digests above take whichever way this processor offers; the two ways
// must fold any blocks into any state alike.
TEST(Sha256Test, PlainCodeAndExtensionsFoldBlocksAlike) {
    if (!HaveShaExtensions()) {
        GTEST_SKIP() << "this processor has no SHA extensions";
    }
    std::vector<uint8_t> data(64 * 9);
    uint32_t seed = 12345;
    for (uint8_t &byte : data) {
        seed = seed * 1103515245U + 12345U;
        byte = static_cast<uint8_t>(seed >> 24U);
    }
    for (size_t blocks : {size_t{1}, size_t{2}, size_t{9}}) {
        Sha256Words plain = {1, 2, 3, 0xFFFFFFFF, 5, 0x80000000, 7, 8};
        Sha256Words extensions = plain;
        PlainSha256Blocks(plain, data.data(), blocks);
        ShaExtensionBlocks(extensions, data.data(), blocks);
        EXPECT_EQ(plain, extensions) << blocks << " blocks";
    }
}

TEST(Sha256Test, UnreadableFileHasNoDigest) {
    EXPECT_FALSE(Sha256OfFile("/nonexistent/formicor/file").has_value());
}

} // namespace
} // namespace formicor::test
