// Snapshots: an arena saved between two frames and put into another arena
// goes on exactly as the original contest did; damaged snapshots are refused
// and change nothing.
#include "arena_fingerprint.h"
#include "colony_loading.h"
#include "core/frame.h"
#include "core/match.h"
#include "core/world/arena.h"
#include "core/world/arena_generation.h"
#include "replay/arena_snapshot.h"
#include "replay/byte_stream.h"
#include "support/sample_colonies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

namespace formicor::test {
namespace {

// Seed and length of the recorded contest, shared by the tests below.
constexpr uint64_t kSeed = 7;
constexpr int32_t kLastFrame = 1200;

// The recorded report is what RestoreSnapshot hands back; the restore test checks its StepCount
// against the frame saved.
SnapshotContext ContextAfter(const FrameReport &report) {
    SnapshotContext context;
    context.LastReport = report;
    context.Slots[0].Name = "recorded name";
    return context;
}

// Counts what makes a contest worth checking: hatched eggs, fights, scents.
struct Liveliness {
    int hatchings = 0;
    int fights = 0;
    int scentedCells = 0;
};

// A line is counted once for each word it contains, so one line may count both as a hatching and a
// fight; only cells with scent above 64 count as scented.
Liveliness LivelinessOf(const Arena &arena) {
    Liveliness seen;
    for (const std::string &line : arena.Log.Lines()) {
        seen.hatchings += line.find("came out") != std::string::npos ? 1 : 0;
        seen.fights += line.find("fight") != std::string::npos ? 1 : 0;
    }
    seen.scentedCells = static_cast<int>(std::count_if(arena.Scents().begin(), arena.Scents().end(),
                                                       [](uint8_t scent) { return scent > 64; }));
    return seen;
}

TEST(SnapshotTest, RestoredArenaRunsOnLikeTheUninterruptedContest) {
    const std::vector<int32_t> restoreFrames = {0, 1, 500, 999};
    Match originalMatch(kSeed);
    Arena &original = originalMatch.World;
    LoadSampleColonies(originalMatch);
    GenerateNew(original);
    std::map<int32_t, std::vector<uint8_t>> snapshots;
    // The frame 0 snapshot is taken before any frame and with an empty context, so its restored
    // report has step count 0.
    snapshots[0] = SaveSnapshot(original, {});
    for (int32_t frame = 1; frame <= kLastFrame; ++frame) {
        const FrameReport report = RunFrame(original);
        if (std::find(restoreFrames.begin(), restoreFrames.end(), frame) != restoreFrames.end()) {
            snapshots[frame] = SaveSnapshot(original, ContextAfter(report));
        }
    }
    const Liveliness seen = LivelinessOf(original);
    // These lower bounds make sure the contest has hatchings, fights and scents, so that an exact
    // match after restoring is a real check and not one of an idle field.
    EXPECT_GT(seen.hatchings, 100);
    EXPECT_GT(seen.fights, 10);
    EXPECT_GT(seen.scentedCells, 10);
    int32_t fightsWon = 0;
    for (const ColonyStatistics &colony : original.Statistics) {
        fightsWon += colony.FightsWon;
    }
    EXPECT_GT(fightsWon, 10);
    // The final bytes of the uninterrupted run, against which every restored run is compared byte
    // for byte.
    const std::vector<uint8_t> end = SaveSnapshot(original, {});

    for (const auto &[frame, snapshot] : snapshots) {
        SCOPED_TRACE("restored at frame " + std::to_string(frame));
        // The restored match starts from another seed and has already run one frame, so any
        // agreement can only come from the snapshot and not from a matching start.
        Match restoredMatch(kSeed + 1);
        Arena &restored = restoredMatch.World;
        LoadSampleColonies(restoredMatch);
        GenerateNew(restored);
        RunFrame(restored);
        const SnapshotContext context = RestoreSnapshot(restoredMatch, snapshot);
        EXPECT_EQ(context.LastReport.StepCount, frame == 0 ? 0 : frame);
        EXPECT_EQ(restored.StepCount, frame);
        // Each restored arena runs on until it reaches the same last frame as the original.
        while (restored.StepCount < kLastFrame) {
            RunFrame(restored);
        }
        EXPECT_EQ(FingerprintOf(restored), FingerprintOf(original));
        // The names were taken from the recording, then the same names
        // again; the statistics went on counting from the restored ones.
        EXPECT_EQ(SaveSnapshot(restored, {}), end);
        EXPECT_EQ(restored.Statistics[2].FightsWon, original.Statistics[2].FightsWon);
        EXPECT_EQ(restored.Statistics[0].AntsBorn, original.Statistics[0].AntsBorn);
    }
}

TEST(SnapshotTest, EncodingIsLittleEndianWithFixedSizes) {
    Match match(kSeed);
    Arena &arena = match.World;
    GenerateNew(arena);
    const std::vector<uint8_t> bytes = SaveSnapshot(arena, {});
    // "SNAP", version 2, frame counter 0, then the random source's state.
    const std::vector<uint8_t> start = {'S', 'N', 'A', 'P', 2, 0, 0, 0, 0, 0};
    // The header is ten bytes, and eight more must follow for the random state to be read in
    // range.
    ASSERT_GE(bytes.size(), start.size() + 8);
    EXPECT_TRUE(std::equal(start.begin(), start.end(), bytes.begin()));
    uint64_t state = 0;
    // The state is read least significant byte first: byte i is shifted left by 8 * i, so bytes 01
    // 02 followed by zeros give 0x0201.
    for (int i = 0; i < 8; ++i) {
        state |= static_cast<uint64_t>(bytes[start.size() + static_cast<size_t>(i)]) << (8 * i);
    }
    EXPECT_EQ(state, arena.Rng.State());
}

// Slots 0 and 2 are recorded as loaded, but only slot 0 is loaded in the target: it keeps its
// module and name "Idle", while empty slot 2 takes the recorded name, and the returned context
// still carries the recorded file and flag.
TEST(SnapshotTest, LoadedSlotsKeepTheirLibrariesEmptyOnesTakeTheRecordedNames) {
    Match sourceMatch(kSeed);
    Arena &source = sourceMatch.World;
    GenerateNew(source);
    SnapshotContext context;
    context.Slots[0] = {true, "old.so", "Old Idle", {}};
    context.Slots[2] = {true, "other.so", "Old Colony", {}};
    const std::vector<uint8_t> snapshot = SaveSnapshot(source, context);

    Match targetMatch(kSeed);
    Arena &target = targetMatch.World;
    LoadColony(targetMatch, 0, "idle");
    const SnapshotContext restored = RestoreSnapshot(targetMatch, snapshot);
    EXPECT_NE(targetMatch.Slots[0].Module, nullptr);
    EXPECT_EQ(target.TeamName(0), "Idle");
    EXPECT_EQ(target.TeamName(2), "Old Colony");
    EXPECT_EQ(restored.Slots[2].File, "other.so");
    EXPECT_TRUE(restored.Slots[2].Loaded);
}

// Sixty frames of the sample colonies, so the bytes describe a contest in progress and not a fresh
// field.
std::vector<uint8_t> LivelySnapshot() {
    Match match(kSeed);
    Arena &arena = match.World;
    LoadSampleColonies(match);
    GenerateNew(arena);
    for (int frame = 0; frame < 60; ++frame) {
        RunFrame(arena);
    }
    return SaveSnapshot(arena, {});
}

// A table of damages: each is refused with a message and the arena keeps
// its state.
TEST(SnapshotTest, DamagedSnapshotsAreRefusedAndChangeNothing) {
    const std::vector<uint8_t> good = LivelySnapshot();
    struct Damage {
        const char *name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Damage> damages;
    // The damages cover an empty input, a cut at 2000 bytes, one byte short, one byte too many, a
    // version byte of 9 at offset 4 and a changed first byte of "SNAP".
    damages.push_back({"empty", {}});
    damages.push_back({"cut in the ground", {good.begin(), good.begin() + 2000}});
    damages.push_back({"last byte missing", {good.begin(), good.end() - 1}});
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    damages.push_back({"a byte too many", longer});
    std::vector<uint8_t> version = good;
    version[4] = 9;
    damages.push_back({"unknown version", version});
    std::vector<uint8_t> foreign = good;
    foreign[0] = 'X';
    damages.push_back({"foreign", foreign});

    Match match(kSeed);
    Arena &arena = match.World;
    GenerateNew(arena);
    // Each refused restore must leave this fingerprint unchanged, one damage after another on the
    // same arena.
    const uint64_t before = FingerprintOf(arena);
    for (const Damage &damage : damages) {
        SCOPED_TRACE(damage.name);
        EXPECT_THROW(RestoreSnapshot(match, damage.bytes), FormatError);
        EXPECT_EQ(FingerprintOf(arena), before);
    }
}

// Random damage never crashes: it is refused, or it makes some valid arena.
TEST(SnapshotTest, RandomDamageIsRefusedOrGivesAValidArena) {
    const std::vector<uint8_t> good = LivelySnapshot();
    // A fixed seed makes the 300 rounds of damage the same on every run.
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes = good;
        // One to eight bytes are XORed with a value from 1 to 255; the value is never zero, so
        // each flip changes its byte.
        const int flips = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < flips; ++i) {
            bytes[random() % bytes.size()] ^= static_cast<uint8_t>(1 + random() % 255);
        }
        // Every third round the bytes are also cut to a random length below the full size, which
        // may be zero.
        if (round % 3 == 0) {
            bytes.resize(random() % bytes.size());
        }
        Match match(kSeed);
        Arena &arena = match.World;
        GenerateNew(arena);
        try {
            // A restore that succeeds must give an arena that can be fingerprinted; a refusal must
            // be a FormatError with a message, and any other exception fails the test.
            RestoreSnapshot(match, bytes);
            FingerprintOf(arena);
        } catch (const FormatError &error) {
            EXPECT_FALSE(std::string(error.what()).empty());
        }
    }
}

} // namespace
} // namespace formicor::test
