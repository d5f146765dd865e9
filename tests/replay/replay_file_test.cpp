// Replay files: every recorded frame comes back exactly (the memories at the
// full frames, every 250th), in any order of seeking, and a memory bound
// keeps only the latest chunks.
#include "core/ant/ant.h"
#include "replay/replay_reader.h"
#include "replay/replay_writer.h"
#include "replay_test_support.h"

#include <gtest/gtest.h>

#include <random>

namespace formicor::test {
namespace {

bool SameStatistics(const TColonyStatistics &a, const TColonyStatistics &b) {
    auto sameColony = [](const ColonyStatistics &x, const ColonyStatistics &y) {
        return x.AntsBorn == y.AntsBorn && x.EggsLost == y.EggsLost && x.Starved == y.Starved &&
               x.Killed == y.Killed && x.FightsWon == y.FightsWon && x.FightsLost == y.FightsLost;
    };
    // The three-iterator std::equal expects b to hold at least as many colonies as a, and only
    // these six counters are compared.
    return std::equal(a.begin(), a.end(), b.begin(), sameColony);
}

// The shown frame against the recorded world: the memories as recorded at a
// full frame, all zero at the others.
bool SameWorld(const replay::ReplayFrame &shown, const WorldState &b) {
    const WorldState &a = shown.World;
    auto sameMemory = [&](const TAntMemory &x, const TAntMemory &y) {
        const TAntMemory zero{};
        // When the shown frame carries no memories, every shown memory must be all zero, whatever
        // was recorded.
        return std::equal(std::begin(x.Bytes), std::end(x.Bytes),
                          std::begin(shown.Memories ? y.Bytes : zero.Bytes));
    };
    auto sameAnts = [&](const AntState &x, const AntState &y) {
        return x.Cell == y.Cell && x.Team == y.Team && x.Value == y.Value && x.Energy == y.Energy &&
               x.Position.X == y.Position.X && x.Position.Y == y.Position.Y && x.Age == y.Age &&
               x.KCount == y.KCount && x.Aggression == y.Aggression && x.Direction == y.Direction &&
               x.StepFlags == y.StepFlags && x.LastStep == y.LastStep &&
               sameMemory(x.Memory, y.Memory);
    };
    auto sameEggs = [&](const EggState &x, const EggState &y) {
        return x.Team == y.Team && x.Value == y.Value && x.Energy == y.Energy &&
               x.Position.X == y.Position.X && x.Position.Y == y.Position.Y &&
               sameMemory(x.Memory, y.Memory);
    };
    // Every other field must match exactly, and the four-iterator std::equal also requires the
    // same number of ants and of eggs.
    return a.StepCount == b.StepCount && a.RandomState == b.RandomState &&
           a.GroundKinds == b.GroundKinds && a.GroundAmounts == b.GroundAmounts &&
           a.Scents == b.Scents && SameStatistics(a.Statistics, b.Statistics) &&
           std::equal(a.Ants.begin(), a.Ants.end(), b.Ants.begin(), b.Ants.end(), sameAnts) &&
           std::equal(a.Eggs.begin(), a.Eggs.end(), b.Eggs.begin(), b.Eggs.end(), sameEggs);
}

class ReplayFileTest : public ::testing::Test {
  protected:
    // The 700-frame contest is recorded once for the whole suite and freed in TearDownTestSuite,
    // and the tests only read it.
    static void SetUpTestSuite() { contest_ = new RecordedContest(RecordSampleContest(700)); }
    static void TearDownTestSuite() { delete contest_; }
    static RecordedContest *contest_;
};

RecordedContest *ReplayFileTest::contest_ = nullptr;

TEST_F(ReplayFileTest, EveryFrameComesBackInOrder) {
    replay::ReplayReader reader(contest_->file);
    EXPECT_EQ(reader.FirstFrame(), 0);
    EXPECT_EQ(reader.LastFrame(), 700);
    EXPECT_EQ(reader.Header().Seed, 5U);
    EXPECT_EQ(reader.Header().Slots[1].Name, "Gatherer");
    EXPECT_TRUE(reader.Header().Slots[1].Loaded);
    EXPECT_FALSE(reader.Header().Slots[4].Loaded);
    // Seeks forward one frame at a time over all 701 frames, 0 to 700.
    for (int32_t frame = 0; frame <= 700; ++frame) {
        const replay::ReplayFrame &shown = reader.Seek(frame);
        ASSERT_EQ(shown.Info.Frame, frame);
        // Memories come back only on frames that are a multiple of kFramesPerChunk.
        ASSERT_EQ(shown.Memories, frame % replay::kFramesPerChunk == 0) << "frame " << frame;
        ASSERT_TRUE(SameWorld(shown, contest_->worlds.at(frame))) << "frame " << frame;
    }
}

TEST_F(ReplayFileTest, SeekingJumpsAnywhere) {
    replay::ReplayReader reader(contest_->file);
    std::mt19937 random(3);
    for (int i = 0; i < 40; ++i) {
        // random() % 701 gives frames 0 to 700 in no order, so the reader has to handle backward
        // jumps as well as forward ones.
        const auto frame = static_cast<int32_t>(random() % 701);
        ASSERT_TRUE(SameWorld(reader.Seek(frame), contest_->worlds.at(frame))) << "frame " << frame;
    }
    // 701 and -1 are just outside the recorded range 0 to 700.
    EXPECT_THROW(reader.Seek(701), FormatError);
    EXPECT_THROW(reader.Seek(-1), FormatError);
}

TEST_F(ReplayFileTest, FrameFiguresAndLogLinesAreKept) {
    replay::ReplayReader reader(contest_->file);
    int32_t expected = 0;
    size_t lines = 0;
    reader.ForEachFrameInfo([&](const replay::FrameInfo &info) {
        EXPECT_EQ(info.Frame, expected++);
        lines += info.Log.size();
        // No frame faulted: the statistics on display are the arena's.
        EXPECT_TRUE(SameStatistics(info.Statistics, contest_->worlds.at(info.Frame).Statistics))
            << "frame " << info.Frame;
    });
    // expected rises once per callback, so 701 means each frame's info was visited once and in
    // order.
    EXPECT_EQ(expected, 701);
    EXPECT_GT(lines, 50U);
    const replay::ReplayFrame &last = reader.Seek(700);
    // Colony 0's counts are positive by frame 700, so the recorded figures are not all zero.
    EXPECT_GT(last.Info.Totals[0].Count, 0);
    EXPECT_GT(last.Info.Statistics[0].AntsBorn, 0);
    EXPECT_TRUE(SameStatistics(last.Info.Statistics, contest_->worlds.at(700).Statistics));
}

TEST(ReplayWriterTest, MemoryBoundKeepsTheLatestChunks) {
    const RecordedContest whole = RecordSampleContest(3 * replay::kFramesPerChunk + 10);
    // The second argument is the memory bound. Both recordings run to 3 * kFramesPerChunk + 10
    // frames.
    const RecordedContest bounded = RecordSampleContest(3 * replay::kFramesPerChunk + 10, 1);
    replay::ReplayReader reader(bounded.file);
    // One closed chunk stays beside the open one.
    EXPECT_EQ(reader.FirstFrame(), 2 * replay::kFramesPerChunk);
    EXPECT_EQ(reader.LastFrame(), 3 * replay::kFramesPerChunk + 10);
    EXPECT_LT(bounded.file.size(), whole.file.size());
    // Frame 2C + 5 lies inside the kept closed chunk, so it must still seek correctly.
    const int32_t frame = 2 * replay::kFramesPerChunk + 5;
    EXPECT_TRUE(SameWorld(reader.Seek(frame), bounded.worlds.at(frame)));
}

// A field of food 40 with one ant on cell, its Position there.
WorldState OneAntOnFood(int32_t cell, int32_t energy) {
    WorldState world;
    world.GroundKinds.fill(kFoodGround);
    world.GroundAmounts.fill(40);
    AntState &ant = world.Ants.emplace_back();
    ant.Cell = cell;
    // The first coordinate is cell / kFieldSize and the second is the remainder.
    ant.Position = {cell / kFieldSize, cell % kFieldSize};
    ant.Energy = energy;
    return world;
}

// Values off the coding's guesses cost bytes but come back exactly: upper
// bits of the direction and the step flags, and energies of ants that acted
// where they stood on food other than the meal the guess expects.
TEST(ReplayWriterTest, ValuesOffTheGuessesComeBack) {
    struct Step {
        uint8_t direction;
        uint8_t flags;
        int32_t gain;
    };
    // Each step moves away from the plain case differently: upper bits set in direction or flags,
    // gains of 0, 39, 7, -3 and 1000, and flags both with and without kActionTaken.
    const Step steps[] = {
        {6, kActionTaken | 0x80, 0}, {1, kActionTaken, 39}, {13, 0x7C, 7},
        {2, kActionTaken, -3},       {0, kActionTaken, 0},  {0xF3, 0xFF, 1000},
    };
    WorldState world = OneAntOnFood(100, 5000);
    AntState &ant = world.Ants[0];
    const uint64_t ids[] = {1};
    // The writer starts from an empty header, and ids gives the single ant the id 1.
    replay::ReplayWriter writer{replay::ReplayHeader{}};
    std::vector<WorldState> worlds{world};
    // Frame 0 is written with an empty FrameInfo before any step.
    writer.AddFrame(world, {ids, {}}, replay::FrameInfo{});
    for (const Step &step : steps) {
        world.StepCount += 1;
        ant.Direction = step.direction;
        ant.StepFlags = step.flags;
        // Energy falls by 3 * Aggression + 7 and then gains the step's amount. For example, with
        // Aggression 0, a gain of 39 raises energy by 32.
        ant.Energy = ant.Energy - (3 * ant.Aggression + 7) + step.gain;
        ant.Age += 1;
        // Age and LastStep move with StepCount, so direction, flags and energy are the fields that
        // vary.
        ant.LastStep = world.StepCount;
        // A copy of each frame's world is kept before it is written, to compare with later.
        worlds.push_back(world);
        replay::FrameInfo info;
        info.Frame = world.StepCount;
        writer.AddFrame(world, {ids, {}}, info);
    }
    replay::ReplayReader reader(writer.FileBytes());
    for (const WorldState &expected : worlds) {
        const WorldState &shown = reader.Seek(expected.StepCount).World;
        ASSERT_EQ(shown.Ants.size(), 1U);
        EXPECT_EQ(shown.Ants[0].Direction, expected.Ants[0].Direction);
        EXPECT_EQ(shown.Ants[0].StepFlags, expected.Ants[0].StepFlags);
        EXPECT_EQ(shown.Ants[0].Energy, expected.Ants[0].Energy);
        // The ground stays at 40 everywhere, so decoding the ant's energy must not alter the
        // ground amounts.
        EXPECT_EQ(shown.GroundAmounts, expected.GroundAmounts);
    }
}

// A replay kept from records another writer encoded (the live window's):
// a record out of place or cut short is refused and adds nothing, and the
// replay goes on with the good ones.
TEST(ReplayWriterTest, ARecordThatDoesNotFitIsRefusedAndAddsNothing) {
    WorldState world = OneAntOnFood(300, 900);
    AntState &ant = world.Ants[0];
    const uint64_t ids[] = {7};
    replay::ReplayWriter encoder{replay::ReplayHeader{}};
    // The encoder codes whichever world is placed in NextWorld, so it is set before each
    // EncodeFrame. The second record is coded against the first.
    encoder.NextWorld() = world;
    const std::vector<uint8_t> full = encoder.EncodeFrame({ids, {}}, replay::FrameInfo{});
    world.StepCount = 1;
    ant.Energy -= 10;
    ant.Age += 1;
    ant.LastStep = 1;
    encoder.NextWorld() = world;
    replay::FrameInfo second;
    second.Frame = 1;
    const std::vector<uint8_t> change = encoder.EncodeFrame({ids, {}}, second);

    replay::ReplayWriter kept{replay::ReplayHeader{}};
    // This is the full record minus its last byte.
    const std::vector<uint8_t> cut(full.begin(), full.end() - 1);
    // A change record cannot come first, and a cut record cannot be read, so both throw.
    EXPECT_THROW(kept.AddRecord(0, change), FormatError);
    EXPECT_THROW(kept.AddRecord(0, cut), FormatError);
    // Both refusals left the writer empty and using no memory.
    EXPECT_TRUE(kept.Empty());
    EXPECT_EQ(kept.MemoryUse(), 0U);
    kept.AddRecord(0, full);
    // Adding the full record again as frame 1 is refused as well; after that, the change record is
    // accepted.
    EXPECT_THROW(kept.AddRecord(1, full), FormatError);
    kept.AddRecord(1, change);

    replay::ReplayReader reader(kept.FileBytes());
    // Only the records for frames 0 and 1 were kept.
    EXPECT_EQ(reader.LastFrame(), 1);
    const WorldState &shown = reader.Seek(1).World;
    ASSERT_EQ(shown.Ants.size(), 1U);
    // The energy (900 - 10 = 890) comes back from the change record, and the cell stays 300.
    EXPECT_EQ(shown.Ants[0].Energy, ant.Energy);
    EXPECT_EQ(shown.Ants[0].Cell, 300);
}

} // namespace
} // namespace formicor::test
