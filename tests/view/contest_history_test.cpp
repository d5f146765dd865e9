// The per-frame history behind the statistics window.
#include "view/contest_history.h"

#include <gtest/gtest.h>

#include <vector>

namespace formicor::test {
namespace {

// Frame f: team 2 has f ants and eggs, 10 f energy and f fights won.
void RecordFrames(ContestHistory &history, int32_t first, int32_t last) {
    for (int32_t frame = first; frame <= last; ++frame) {
        TColonyTotals totals{};
        TColonyStatistics statistics{};
        totals[2] = {frame, 10 * frame};
        statistics[2].FightsWon = frame;
        history.Record(frame, totals, statistics);
    }
}

std::vector<int32_t> Frames(const ContestHistory &history) {
    std::vector<int32_t> frames;
    for (const FrameSample &sample : history.Samples()) {
        frames.push_back(sample.Frame);
    }
    return frames;
}

TEST(ContestHistoryTest, KeepsEveryFrameWhileThereIsRoom) {
    // Eight frames fill a capacity of 8 exactly, so the stride stays at one and nothing is
    // thinned.
    ContestHistory history(8);
    history.Reset({{2, "Two"}});
    RecordFrames(history, 1, 8);
    EXPECT_EQ(Frames(history), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    // Sample 4 is frame 5, so its energy is 10 × 5 and it has won 5 fights.
    EXPECT_EQ(history.Samples()[4].Totals[2].EnergySum, 50);
    EXPECT_EQ(history.Samples()[4].Statistics[2].FightsWon, 5);
    ASSERT_EQ(history.Colonies().size(), 1U);
    EXPECT_EQ(history.Colonies()[0].Name, "Two");
}

// Past the capacity every other sample goes and the stride doubles; the
// latest frame is always the last sample, whatever the stride.
TEST(ContestHistoryTest, StaysWithinItsCapacityAndKeepsTheLatestFrame) {
    ContestHistory history(8);
    history.Reset({{2, "Two"}});
    RecordFrames(history, 1, 8);
    for (int32_t last = 9; last <= 1000; ++last) {
        RecordFrames(history, last, last);
        // There is at most capacity plus one sample, because the latest frame may sit past the
        // thinned, evenly spaced ones.
        ASSERT_LE(history.Samples().size(), 8U + 1U);
        ASSERT_EQ(history.Samples().back().Frame, last);
        ASSERT_EQ(history.Samples().back().Totals[2].Count, last);
        ASSERT_EQ(history.Samples().front().Frame, 1);
    }
    // Eight samples spread over a thousand frames need a gap of at least 125, and doubling from
    // one first reaches that at 128.
    EXPECT_GE(history.Stride(), 128);
    const std::vector<int32_t> frames = Frames(history);
    // The last gap is left out, because the latest frame need not fall on the stride.
    for (size_t i = 1; i + 1 < frames.size(); ++i) {
        EXPECT_EQ(frames[i] - frames[i - 1], frames[1] - frames[0]) << i;
    }
}

TEST(ContestHistoryTest, ResetForgetsTheSamplesAndEveryChangeRaisesTheRevision) {
    ContestHistory history(8);
    const uint64_t start = history.Revision();
    RecordFrames(history, 1, 20);
    // Each Record raises the revision by one and Reset by one more, as the counts 20 and 21 show.
    EXPECT_EQ(history.Revision(), start + 20);
    history.Reset({{0, "Zero"}, {5, "Five"}});
    EXPECT_EQ(history.Revision(), start + 21);
    EXPECT_TRUE(history.Samples().empty());
    // Reset also brings the stride back to one, so recording starts again with every frame.
    EXPECT_EQ(history.Stride(), 1);
    EXPECT_EQ(history.Colonies().size(), 2U);
    RecordFrames(history, 1, 3);
    EXPECT_EQ(Frames(history), (std::vector<int32_t>{1, 2, 3}));
}

} // namespace
} // namespace formicor::test
