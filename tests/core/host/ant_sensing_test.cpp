// The sensing operations: relative looks turned by the ant's facing and
// wrapped across the edges, the colony-0 quirk of AntAt, scents, home,
// distance and direction.
#include "core/world/arena_generation.h"
#include "core/world/teams.h"
#include "probe_arena.h"

#include <gtest/gtest.h>

#include <limits>

namespace formicor::test {
namespace {

// These extremes serve as offsets and points, to show that coordinates count mod 64 however large
// they are.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

using AntSensingTest = ProbeArena;

// One relative look: an ant at Position with the given facing looks Side cells to its right and
// Ahead cells forward, and must see the cell Seen.
struct Look {
    TCell Position;
    uint8_t Direction;
    int32_t Side, Ahead;
    TCell Seen;
};

// Facing 0 sees (x + side, y - ahead), facing 1 sees (x + ahead, y + side), facing 2 sees (x -
// side, y + ahead) and facing 3 sees (x - ahead, y - side), each then taken mod 64. Two right and
// three behind while facing east gives (10 - 3, 10 + 2) = (7, 12). For a huge offset only its
// value mod 64 matters: ahead kMax facing north gives 10 - 63 = -53, which wraps to 11.
const Look kLooks[] = {
    // Each facing, ahead and to the right.
    {{10, 10}, 0, 0, 1, {10, 9}},
    {{10, 10}, 0, 1, 0, {11, 10}},
    {{10, 10}, 1, 0, 1, {11, 10}},
    {{10, 10}, 1, 1, 0, {10, 11}},
    {{10, 10}, 2, 0, 1, {10, 11}},
    {{10, 10}, 2, 1, 0, {9, 10}},
    {{10, 10}, 3, 0, 1, {9, 10}},
    {{10, 10}, 3, 1, 0, {10, 9}},
    // Two to the right and three behind.
    {{10, 10}, 0, 2, -3, {12, 13}},
    {{10, 10}, 1, 2, -3, {7, 12}},
    {{10, 10}, 2, 2, -3, {8, 7}},
    {{10, 10}, 3, 2, -3, {13, 8}},
    // Across the edges.
    {{0, 0}, 0, 0, 1, {0, 63}},
    {{63, 63}, 1, 0, 1, {0, 63}},
    {{0, 0}, 2, 1, 0, {63, 0}},
    {{0, 63}, 2, 0, 1, {0, 0}},
    {{63, 0}, 3, -1, -1, {0, 1}},
    // Facings above 3 turn as mod 4.
    {{10, 10}, 4, 0, 1, {10, 9}},
    {{10, 10}, 5, 0, 1, {11, 10}},
    {{10, 10}, 6, 1, 0, {9, 10}},
    {{10, 10}, 255, 0, 1, {9, 10}},
    // Offsets far outside the field wrap like any other.
    {{10, 10}, 0, 0, kMax, {10, 11}},
    {{10, 10}, 0, kMax, 0, {9, 10}},
    {{10, 10}, 0, kMin, 1, {10, 9}},
    {{10, 10}, 1, 0, kMin + 1, {11, 10}},
    {{10, 10}, 2, 64, -63, {10, 11}},
    {{10, 10}, 3, kMax, kMax, {11, 11}},
};

// Only the seen cell is marked, with weed 77, an ant of team 4 and scent 200, so a slot that turns
// or wraps wrongly reads an unmarked cell. FoodAt gives -1 on a weed cell, and the reversed slots
// take the ahead offset first.
TEST_F(AntSensingTest, RelativeLooksSeeTheTurnedAndWrappedCell) {
    for (const Look &look : kLooks) {
        SCOPED_TRACE(testing::Message() << "at (" << look.Position.X << "," << look.Position.Y
                                        << ") facing " << int(look.Direction) << ", offset ("
                                        << look.Side << "," << look.Ahead << ")");
        arena.RemoveAnts();
        LayGround<TWeed>(arena, look.Seen, 77);
        PlaceAnt(arena, look.Seen, 4);
        arena.SetScent(look.Seen, 200);
        TAnt &ant = PlaceAnt(arena, look.Position, 0, 1000, look.Direction);

        const int32_t s = look.Side;
        const int32_t a = look.Ahead;
        Run(ant, {{FORMICOR_SLOT_FOOD_AT, s, a},
                  {FORMICOR_SLOT_WEED_AT, s, a},
                  {FORMICOR_SLOT_WEED_AT_REVERSED, a, s},
                  {FORMICOR_SLOT_ANT_AT, s, a},
                  {FORMICOR_SLOT_ANT_AT_REVERSED, a, s},
                  {FORMICOR_SLOT_ANT_AT_REVERSED_2, a, s},
                  {FORMICOR_SLOT_SCENT_AT, s, a}});
        const int32_t expected[] = {-1, 77, 77, 4, 4, 4, 200};
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(ResultOf(ant.Memory, i).First, expected[i]) << "step " << i;
        }

        // Undoes this case's weed and scent, so the next case's marked cell is the only one.
        LayGround<TFood>(arena, look.Seen, 100);
        arena.SetScent(look.Seen, kNoScent);
    }
}

// Offsets that are multiples of 64 on both axes, kMin among them, come back to the ant's own cell
// and read the same food as (0, 0). AntAt there sees the asker itself, whose own colony reads 0.
TEST_F(AntSensingTest, LooksAtTheOwnCell) {
    const struct {
        bool Weed;
        int32_t Amount;
        int32_t Food, WeedSeen;
    } cases[] = {{false, 100, 100, -1}, {true, 40, -1, 40}, {false, 0, 0, -1}, {true, 0, -1, 0}};
    const TCell cell{20, 20};
    for (const auto &c : cases) {
        if (c.Weed) {
            LayGround<TWeed>(arena, cell, c.Amount);
        } else {
            LayGround<TFood>(arena, cell, c.Amount);
        }
        TAnt &ant = PlaceAnt(arena, cell, 0, 1000, 1);
        Run(ant, {{FORMICOR_SLOT_FOOD_AT, 0, 0},
                  {FORMICOR_SLOT_WEED_AT, 0, 0},
                  {FORMICOR_SLOT_FOOD_AT, 0, 64},
                  {FORMICOR_SLOT_FOOD_AT, -64, 128},
                  {FORMICOR_SLOT_FOOD_AT, kMin, kMin},
                  {FORMICOR_SLOT_ANT_AT, 0, 0},
                  {FORMICOR_SLOT_ANT_AT, 64, 0}});
        EXPECT_EQ(ResultOf(ant.Memory, 0).First, c.Food);
        EXPECT_EQ(ResultOf(ant.Memory, 1).First, c.WeedSeen);
        EXPECT_EQ(ResultOf(ant.Memory, 2).First, c.Food);
        EXPECT_EQ(ResultOf(ant.Memory, 3).First, c.Food);
        EXPECT_EQ(ResultOf(ant.Memory, 4).First, c.Food);
        EXPECT_EQ(ResultOf(ant.Memory, 5).First, 0);
        EXPECT_EQ(ResultOf(ant.Memory, 6).First, 0);
    }
}

// AntAt answers 0 both for the asker's own colony and for colony 0, the other ant's colony number
// otherwise, and -1 on an empty cell. An age of 0 does not hide the ant. Facing north, (0, 1) and
// the reversed (1, 0) both look at (10, 9).
TEST_F(AntSensingTest, AntAtReadsColonyZeroLikeTheOwnColony) {
    const struct {
        uint8_t Asker;
        int Other; // -1: no ant
        int32_t Age;
        int32_t Seen;
    } cases[] = {
        {3, 0, 1, 0},  {3, 5, 1, 5},   {3, 3, 1, 0}, {0, 3, 1, 3},   {0, 0, 1, 0},
        {11, 0, 1, 0}, {0, 11, 1, 11}, {3, 5, 0, 5}, {3, -1, 0, -1},
    };
    const TCell ahead{10, 9};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "colony " << int(c.Asker) << " looks at " << c.Other);
        arena.RemoveAnts();
        if (c.Other >= 0) {
            PlaceAnt(arena, ahead, static_cast<uint8_t>(c.Other)).Age = c.Age;
        }
        TAnt &ant = PlaceAnt(arena, TCell{10, 10}, c.Asker, 1000, 0);
        Run(ant, {{FORMICOR_SLOT_ANT_AT, 0, 1}, {FORMICOR_SLOT_ANT_AT_REVERSED, 1, 0}});
        EXPECT_EQ(ResultOf(ant.Memory, 0).First, c.Seen);
        EXPECT_EQ(ResultOf(ant.Memory, 1).First, c.Seen);
    }
}

// On a freshly generated field every read gives kNoScent and no scent can be found, so the
// distance is -1.
TEST_F(AntSensingTest, GeneratedFieldHasNoScent) {
    GenerateNew(arena);
    TAnt *ant = AntOn(TeamHomes[0]);
    ASSERT_NE(ant, nullptr);
    WriteProgram(ant->Memory, {{FORMICOR_SLOT_SCENT_AT, 0, 0},
                               {FORMICOR_SLOT_SCENT_AT, 20, -30},
                               {FORMICOR_SLOT_NEAREST_SCENT_DISTANCE}});
    ant->Step(TeamHomes[0]);
    EXPECT_EQ(ResultOf(ant->Memory, 0).First, kNoScent);
    EXPECT_EQ(ResultOf(ant->Memory, 1).First, kNoScent);
    EXPECT_EQ(ResultOf(ant->Memory, 2).First, -1);
}

// Only bytes above 64 count, and 64 itself does not. The distance adds the shorter wrapped
// difference on each axis: from (0, 0) to (63, 62) it is 1 + 2 = 3, and from (10, 10) to (42, 42)
// it is 32 + 32 = 64. Of several scents, the nearest one decides.
TEST_F(AntSensingTest, NearestScentDistanceCountsOnlyBytesAbove64) {
    struct Scent {
        TCell Cell;
        uint8_t Value;
    };
    const struct {
        TCell Position;
        std::vector<Scent> Scents;
        int32_t Distance;
    } cases[] = {
        {{10, 10}, {}, -1},
        {{10, 10}, {{{10, 11}, 64}, {{10, 12}, 10}, {{11, 10}, 0}}, -1},
        {{10, 10}, {{{10, 11}, 64}, {{10, 12}, 65}}, 2},
        {{10, 10}, {{{10, 10}, 200}, {{10, 11}, 200}}, 0},
        {{10, 10}, {{{12, 10}, 128}}, 2},
        {{0, 0}, {{{63, 62}, 200}}, 3},
        {{0, 0}, {{{32, 32}, 99}, {{5, 5}, 99}, {{63, 62}, 99}}, 3},
        {{10, 10}, {{{42, 42}, 255}}, 64},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "case with distance " << c.Distance);
        arena.FillScent(kNoScent);
        for (const Scent &scent : c.Scents) {
            arena.SetScent(scent.Cell, scent.Value);
        }
        TAnt &ant = PlaceAnt(arena, c.Position, 0);
        Run(ant, {{FORMICOR_SLOT_NEAREST_SCENT_DISTANCE}});
        EXPECT_EQ(ResultOf(ant.Memory, 0).First, c.Distance);
    }
}

TEST_F(AntSensingTest, GetHomeGivesTheColonysHome) {
    const TCell homes[] = {{18, 13}, {37, 51}, {55, 5}, {36, 35}, {12, 28}, {45, 58},
                           {23, 36}, {45, 24}, {6, 56}, {49, 39}, {19, 50}, {32, 14}};
    for (uint8_t team = 0; team < kTeamCount; ++team) {
        TAnt &ant = PlaceAnt(arena, TCell{1, 1}, team);
        Run(ant, {{FORMICOR_SLOT_GET_HOME}});
        EXPECT_EQ((TCell{ResultOf(ant.Memory, 0).First, ResultOf(ant.Memory, 0).Second}),
                  homes[team])
            << int(team);
    }
}

// The point is taken mod 64 and the two shorter wrapped differences are added. So (kMin, kMax)
// becomes (0, 63), which lies 5 and 6 away from (5, 5), giving 11, and (64, 0) is the ant's own
// cell.
TEST_F(AntSensingTest, DistanceToMeasuresOnTheWrappedField) {
    const struct {
        TCell Position, Point;
        int32_t Distance;
    } cases[] = {
        {{10, 10}, {13, 14}, 7},    {{10, 10}, {10, 10}, 0},       {{0, 0}, {63, 63}, 2},
        {{0, 0}, {-1, -1}, 2},      {{0, 0}, {64, 0}, 0},          {{32, 32}, {0, 0}, 64},
        {{5, 5}, {kMin, kMax}, 11}, {{5, 5}, {kMax, kMin + 3}, 8},
    };
    for (const auto &c : cases) {
        TAnt &ant = PlaceAnt(arena, c.Position, 0, 1000, 2);
        Run(ant, {{FORMICOR_SLOT_DISTANCE_TO, c.Point.X, c.Point.Y}});
        EXPECT_EQ(ResultOf(ant.Memory, 0).First, c.Distance)
            << "(" << c.Point.X << "," << c.Point.Y << ")";
    }
}

// DirectionOf uses plain differences, not wrapped ones, so (60, 10) from (10, 10) is east. A tie
// such as (11, 9) goes to the vertical, and an equal point gives south (2). The facing is only
// read, never changed.
TEST_F(AntSensingTest, DirectionOfPointsFromTheAntsCellWhateverItsFacing) {
    const struct {
        TCell Point;
        int32_t Direction;
    } cases[] = {
        {{10, 0}, 0},    {{20, 10}, 1}, {{10, 20}, 2}, {{0, 10}, 3},
        {{10, 10}, 2},   {{60, 10}, 1}, // the long way around, as DirectionToward goes
        {{11, 9}, 0},    {{9, 11}, 2},  {{-5, 10}, 3}, {{kMax, 10}, 1},
        {{10, kMin}, 2}, // kMin - 10 wraps to a large positive difference
    };
    const TCell cell{10, 10};
    for (uint8_t facing = 0; facing < 4; ++facing) {
        for (const auto &c : cases) {
            TAnt &ant = PlaceAnt(arena, cell, 0, 1000, facing);
            Run(ant, {{FORMICOR_SLOT_DIRECTION_OF, c.Point.X, c.Point.Y}});
            EXPECT_EQ(ResultOf(ant.Memory, 0).First, c.Direction)
                << "(" << c.Point.X << "," << c.Point.Y << ") facing " << int(facing);
            EXPECT_EQ(ant.Direction, facing);
        }
    }
}

} // namespace
} // namespace formicor::test
