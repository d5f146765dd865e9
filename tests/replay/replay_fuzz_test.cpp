// Damaged replay files: truncated, foreign or randomly corrupted bytes give a
// FormatError with a message, never a crash or a sanitizer report.
#include "replay/replay_format.h"
#include "replay/replay_reader.h"
#include "replay_test_support.h"

#include <gtest/gtest.h>

#include <random>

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

TEST_F(ReplayFuzzTest, ForeignFilesAreRefused) {
    const std::string text = "{\"seed\": 1}\n";
    EXPECT_FALSE(ReadThrough({text.begin(), text.end()}));
    std::vector<uint8_t> newer = *good_;
    newer[8] = static_cast<uint8_t>(replay::kReplayVersion + 1);
    EXPECT_FALSE(ReadThrough(newer));
}

TEST_F(ReplayFuzzTest, RandomCorruptionIsRefusedOrReadsThrough) {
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
    // Nearly every flip lands in compressed data that zstd's checks refuse.
    EXPECT_GT(refused, 100);
}

} // namespace
} // namespace formicor::test
