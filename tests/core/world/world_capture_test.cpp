// Capturing an arena into a state kept from an earlier capture, as a
// recording does every frame: the same rows as a fresh capture, the memories
// left alone when asked, and the serials in the order of the rows.
#include "core/world/arena.h"
#include "core/world/egg.h"
#include "core/world/world_state.h"
#include "support/field_setup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace formicor::test {
namespace {

TAntMemory MemoryOf(uint8_t fill) {
    TAntMemory memory;
    std::memset(&memory, fill, sizeof(memory));
    return memory;
}

// Ants at the given cells, each with a memory of its own, and one egg whose
// memory is filled with eggFill.
void Populate(Arena &arena, const std::vector<TCell> &cells, uint8_t eggFill) {
    CoverGround<TFood>(arena, 30);
    uint8_t fill = 1;
    for (const TCell &cell : cells) {
        PlaceAnt(arena, cell, static_cast<TeamId>(fill % 4)).Memory = MemoryOf(fill);
        ++fill;
    }
    auto egg = std::make_unique<TEgg>(arena, 500, 2, TCell{9, 9});
    egg->Memory = MemoryOf(eggFill);
    arena.EggList.Add(std::move(egg));
}

void ExpectSameRowsButMemories(const WorldState &kept, const WorldState &fresh) {
    ASSERT_EQ(kept.Ants.size(), fresh.Ants.size());
    for (size_t i = 0; i < kept.Ants.size(); ++i) {
        const AntState &a = kept.Ants[i];
        const AntState &b = fresh.Ants[i];
        EXPECT_EQ(a.Cell, b.Cell);
        EXPECT_EQ(a.Team, b.Team);
        EXPECT_EQ(a.Energy, b.Energy);
        EXPECT_EQ(a.Position.X, b.Position.X);
        EXPECT_EQ(a.Position.Y, b.Position.Y);
        EXPECT_EQ(a.Age, b.Age);
        EXPECT_EQ(a.Direction, b.Direction);
    }
    ASSERT_EQ(kept.Eggs.size(), fresh.Eggs.size());
    EXPECT_EQ(kept.GroundAmounts, fresh.GroundAmounts);
    EXPECT_EQ(kept.GroundKinds, fresh.GroundKinds);
}

bool SameMemory(const TAntMemory &a, const TAntMemory &b) {
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

TEST(WorldCaptureTest, AKeptStateTakesTheRowsTheSerialsAndOnlyTheMemoriesAskedFor) {
    // The kept state held more ants before (its rows shrink) and fewer
    // (they grow).
    for (const std::vector<TCell> &earlier :
         {std::vector<TCell>{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}, std::vector<TCell>{{7, 7}}}) {
        Arena before;
        Populate(before, earlier, 0xEE);
        WorldState kept;
        CaptureWorld(before, false, kept);

        Arena arena;
        Populate(arena, {{10, 3}, {0, 63}, {40, 20}}, 0x77);
        const WorldState fresh = CaptureWorld(arena, false);
        TileSerials serials;
        CaptureWorld(arena, false, kept, MemoryCapture::Left, &serials);
        ExpectSameRowsButMemories(kept, fresh);
        // Left alone: the rows that stood before keep their old memories.
        EXPECT_TRUE(SameMemory(kept.Ants[0].Memory, MemoryOf(1)));
        EXPECT_TRUE(SameMemory(kept.Eggs[0].Memory, MemoryOf(0xEE)));

        std::vector<uint64_t> antSerials;
        arena.ForEachAnt([&](const TAnt &ant) { antSerials.push_back(ant.Serial); });
        EXPECT_EQ(serials.Ants, antSerials);
        ASSERT_EQ(serials.Eggs.size(), 1U);
        EXPECT_EQ(serials.Eggs[0], arena.EggList[0].Serial);

        CaptureWorld(arena, false, kept, MemoryCapture::Copied, &serials);
        ExpectSameRowsButMemories(kept, fresh);
        for (size_t i = 0; i < kept.Ants.size(); ++i) {
            EXPECT_TRUE(SameMemory(kept.Ants[i].Memory, fresh.Ants[i].Memory)) << i;
        }
        EXPECT_TRUE(SameMemory(kept.Eggs[0].Memory, MemoryOf(0x77)));
        EXPECT_EQ(serials.Ants, antSerials);
    }
}

} // namespace
} // namespace formicor::test
