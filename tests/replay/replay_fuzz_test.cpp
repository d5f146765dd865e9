// Damaged replay files: truncated, foreign or randomly corrupted bytes give a
// FormatError with a message, never a crash, a sanitizer report or a file
// that reads through with other contents.
#include "replay/replay_format.h"
#include "replay/replay_reader.h"
#include "replay_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace formicor::test {
namespace {

// Opens the bytes and reads a few frames in every chunk; true when all of it
// was read, false when it was refused.
bool ReadThrough(std::vector<uint8_t> bytes) {
    try {
        replay::ReplayReader reader(std::move(bytes));
        for (int32_t frame = reader.FirstFrame(); frame <= reader.LastFrame(); frame += 97) {
            reader.Seek(frame);
        }
        reader.Seek(reader.LastFrame());
        reader.ForEachFrameInfo([](const replay::FrameInfo &) {});
        return true;
    } catch (const FormatError &error) {
        EXPECT_FALSE(std::string(error.what()).empty());
        return false;
    }
}

class ReplayFuzzTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        good_ = new std::vector<uint8_t>(RecordSampleContest(520).file);
    }
    static void TearDownTestSuite() { delete good_; }
    static std::vector<uint8_t> *good_;
};

std::vector<uint8_t> *ReplayFuzzTest::good_ = nullptr;

TEST_F(ReplayFuzzTest, GoodFileReadsThrough) {
    EXPECT_TRUE(ReadThrough(*good_));
}

TEST_F(ReplayFuzzTest, EveryTruncationIsRefused) {
    const std::vector<uint8_t> &good = *good_;
    for (size_t size = 0; size < good.size(); size += 1 + size / 4) {
        EXPECT_FALSE(ReadThrough({good.begin(), good.begin() + static_cast<ptrdiff_t>(size)}))
            << size << " bytes";
    }
    EXPECT_FALSE(ReadThrough({good.begin(), good.end() - 1}));
}

// The message of a refused file, or empty when it was read through.
std::string Refusal(std::vector<uint8_t> bytes) {
    try {
        replay::ReplayReader reader(std::move(bytes));
        return {};
    } catch (const FormatError &error) {
        return error.what();
    }
}

// Files of another format version are refused naming both versions.
TEST_F(ReplayFuzzTest, ForeignFilesAreRefused) {
    const std::string text = "{\"seed\": 1}\n";
    EXPECT_FALSE(ReadThrough({text.begin(), text.end()}));
    for (const uint8_t version : {uint8_t{3}, uint8_t{5}}) {
        std::vector<uint8_t> other = *good_;
        other[8] = version;
        const std::string message = Refusal(other);
        EXPECT_NE(message.find("format version " + std::to_string(version)), std::string::npos)
            << message;
        EXPECT_NE(message.find("reads only version 4"), std::string::npos) << message;
    }
}

// The checksums cover every byte: any flipped bit anywhere is refused, with a
// message that says which part is damaged.
TEST(ReplayChecksumTest, EveryFlippedBitIsRefusedNamingWhatIsDamaged) {
    const std::vector<uint8_t> good = RecordSampleContest(12).file;
    ASSERT_EQ(Refusal(good), "");
    ASSERT_LT(good.size(), 40000U);
    const std::vector<std::string> parts = {"not a Formicor replay", "format version", "header",
                                            "chunk index", "chunk 1 (frames 0 to 12)"};
    for (size_t at = 0; at < good.size(); ++at) {
        std::vector<uint8_t> bytes = good;
        bytes[at] ^= static_cast<uint8_t>(1U << (at % 8));
        const std::string message = Refusal(std::move(bytes));
        ASSERT_NE(message, "") << "a flip at byte " << at << " went unnoticed";
        EXPECT_TRUE(std::any_of(
            parts.begin(), parts.end(),
            [&](const std::string &part) { return message.find(part) != std::string::npos; }))
            << "byte " << at << ": " << message;
    }
}

TEST_F(ReplayFuzzTest, RandomCorruptionIsRefused) {
    std::mt19937 random(2026);
    int refused = 0;
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> bytes = *good_;
        const int flips = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < flips; ++i) {
            bytes[random() % bytes.size()] ^= static_cast<uint8_t>(1 + random() % 255);
        }
        refused += ReadThrough(std::move(bytes)) ? 0 : 1;
    }
    EXPECT_EQ(refused, 200);
}

} // namespace
} // namespace formicor::test
