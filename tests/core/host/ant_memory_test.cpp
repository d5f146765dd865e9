// The ant's 128-byte memory block: the plug-in's own, kept across calls,
// zero for a placed ant and copied into eggs.
#include "core/world/arena_generation.h"
#include "core/world/teams.h"
#include "probe_arena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace formicor::test {
namespace {

bool SameBytes(const TAntMemory &a, const TAntMemory &b) {
    return std::memcmp(a.Bytes, b.Bytes, sizeof a.Bytes) == 0;
}

using AntMemoryTest = ProbeArena;

TEST_F(AntMemoryTest, BlockIsKeptAcrossCalls) {
    TAnt &ant = PlaceAnt(arena, TCell{10, 10}, 0);
    Run(ant, {{PROBE_POKE, PROBE_SPARE_OFFSET, 0x5A}});
    ant.Memory.Bytes[PROBE_COUNT_OFFSET] = 0;
    Step(ant);
    Step(ant);
    EXPECT_EQ(ant.Memory.Bytes[PROBE_SPARE_OFFSET], 0x5A);
    EXPECT_EQ(CallsOf(ant.Memory), 3);
}

TEST_F(AntMemoryTest, AntPlacedByARestartFindsZeroBytes) {
    GenerateNew(arena);
    TAnt *ant = AntOn(TeamHomes[1]);
    ASSERT_NE(ant, nullptr);
    WriteProgram(ant->Memory, {{PROBE_POKE, PROBE_SPARE_OFFSET, 1}});
    ant->Step(TeamHomes[1]);

    GenerateNew(arena);
    ant = AntOn(TeamHomes[1]);
    ASSERT_NE(ant, nullptr);
    ant->Step(TeamHomes[1]);
    // The probe counted its one call and, finding no program, touched
    // nothing else.
    TAntMemory expected{};
    const int32_t one = 1;
    std::memcpy(expected.Bytes + PROBE_CALLS_OFFSET, &one, sizeof one);
    EXPECT_TRUE(SameBytes(ant->Memory, expected));
}

TEST_F(AntMemoryTest, EggGetsTheBlockAsHandedToLayEgg) {
    const TCell cell{10, 10};
    TAnt &ant = PlaceAnt(arena, cell, 0);
    WriteProgram(ant.Memory,
                 {{FORMICOR_SLOT_LAY_EGG, 150}, {PROBE_POKE, PROBE_SPARE_OFFSET, 0x77}});
    // What the probe hands over: its program, and its call already counted.
    TAntMemory handed = ant.Memory;
    const int32_t one = 1;
    std::memcpy(handed.Bytes + PROBE_CALLS_OFFSET, &one, sizeof one);

    Step(ant);
    ASSERT_EQ(arena.EggList.Count(), 1);
    TEgg &egg = arena.EggList[0];
    EXPECT_TRUE(SameBytes(egg.Memory, handed));
    EXPECT_EQ(ant.Memory.Bytes[PROBE_SPARE_OFFSET], 0x77);

    ant.Memory.Bytes[PROBE_SPARE_OFFSET + 1] = 0x33;
    EXPECT_TRUE(SameBytes(egg.Memory, handed));

    // The hatchling starts from the egg's copy and runs the same program.
    arena.RemoveAnt(cell);
    while (!egg.Expired) {
        egg.Step(egg.Position);
    }
    TAnt *hatchling = AntOn(cell);
    ASSERT_NE(hatchling, nullptr);
    EXPECT_TRUE(SameBytes(hatchling->Memory, handed));
    hatchling->Step(cell);
    EXPECT_EQ(CallsOf(hatchling->Memory), 2);
    EXPECT_EQ(hatchling->Memory.Bytes[PROBE_SPARE_OFFSET], 0x77);
}

} // namespace
} // namespace formicor::test
