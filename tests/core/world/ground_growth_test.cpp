/*
 * Tests how one step changes a ground tile. Each test starts from a field of empty food tiles,
 * lays the tiles it needs, then steps the centre tile and frees retired tiles as a frame would.
 * The cases show that a full tile stays put. An empty tile outweighed by the other kind is
 * replaced by a new tile of that kind with value 1, and the old tile stays expired until
 * FreeRetired. Otherwise the tile grows by 65 percent of its gap to its richest neighbour of the
 * same kind, rounded half to even, by at least 2 and to at most 180. Only the eight wrapped
 * neighbours count.
 */
#include "core/world/arena.h"
#include "core/world/geometry.h"
#include "core/world/ground_tile.h"
#include "support/cell_test_support.h"
#include "support/field_setup.h"

#include <gtest/gtest.h>

#include <memory>

namespace formicor::test {
namespace {

// A field of empty food, on which each test lays the tiles it needs and
// steps one tile as the frame does.
class GroundGrowthTest : public testing::Test {
  protected:
    // With every tile at 0, neighbours add no weight until a test lays them.
    GroundGrowthTest() { CoverGround<TFood>(arena, 0); }

    // layOne is called on the eight wrapped neighbours but never on the cell itself.
    void LayAround(const TCell &cell, auto layOne) {
        for (int32_t i = -1; i <= 1; ++i) {
            for (int32_t j = -1; j <= 1; ++j) {
                if (i != 0 || j != 0) {
                    layOne(AddWrapped(cell, TCell{i, j}));
                }
            }
        }
    }

    // Steps the tile at cell once and returns the tile now in the cell.
    TGroundTile &Step(const TCell &cell) {
        // The cell is looked up again because the step may replace its tile. After FreeRetired, a
        // reference to a replaced tile must no longer be used.
        arena.GroundAt(cell).Step(cell);
        arena.FreeRetired();
        return arena.GroundAt(cell);
    }

    Arena arena;
};

// 180 is the full amount, so eight weeds of 180 around it neither turn it nor grow it.
TEST_F(GroundGrowthTest, FullTileIsUnchanged) {
    const TCell cell{20, 20};
    TGroundTile &tile = LayGround<TFood>(arena, cell, 180);
    LayAround(cell, [&](TCell c) { LayGround<TWeed>(arena, c, 180); });
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(&Step(cell), &tile);
        EXPECT_EQ(tile.Value, 180);
        EXPECT_FALSE(tile.Expired);
    }
}

// Eight weeds of 10 give 80 against no food, so the empty food tile turns into a weed with value
// 1.
TEST_F(GroundGrowthTest, EmptyTileOutweighedByTheOtherKindTurns) {
    const TCell cell{20, 20};
    TGroundTile *old = &LayGround<TFood>(arena, cell, 0);
    LayAround(cell, [&](TCell c) { LayGround<TWeed>(arena, c, 10); });
    // The tile is stepped without FreeRetired, so old can still be read here.
    old->Step(cell);
    // The old tile lives on, expired, until the frame frees it.
    EXPECT_TRUE(old->Expired);
    TGroundTile &now = arena.GroundAt(cell);
    EXPECT_NE(&now, old);
    EXPECT_FALSE(now.IsFood());
    EXPECT_EQ(now.Value, 1);
    EXPECT_FALSE(now.Expired);
    arena.FreeRetired();
    EXPECT_EQ(&arena.GroundAt(cell), &now);
}

// Food of 31 beats weed of 30 by 1, which is enough to turn the empty weed into food of 1.
TEST_F(GroundGrowthTest, EmptyWeedOutweighedByFoodTurnsIntoFood) {
    const TCell cell{20, 20};
    LayGround<TWeed>(arena, cell, 0);
    LayGround<TWeed>(arena, TCell{19, 19}, 30);
    LayGround<TFood>(arena, TCell{21, 21}, 31);
    TGroundTile &now = Step(cell);
    EXPECT_TRUE(now.IsFood());
    EXPECT_EQ(now.Value, 1);
}

// With every weight 0 the tile stays food and grows by the minimum of 2: from 0 to 2.
TEST_F(GroundGrowthTest, EmptyTileWithBalanceZeroGrows) {
    const TCell cell{20, 20};
    TGroundTile &tile = LayGround<TFood>(arena, cell, 0);
    LayAround(cell, [&](TCell c) { LayGround<TWeed>(arena, c, 0); });
    EXPECT_EQ(&Step(cell), &tile);
    EXPECT_TRUE(tile.IsFood());
    EXPECT_EQ(tile.Value, 2);
}

// Food of 40 + 20 = 60 evens out the weed of 60, so the tile stays food. It grows toward the
// richest food, 40: 0.65 × 40 = 26.
TEST_F(GroundGrowthTest, EmptyTileWithEvenBalanceGrowsTowardItsRichestKin) {
    const TCell cell{20, 20};
    TGroundTile &tile = LayGround<TFood>(arena, cell, 0);
    LayGround<TFood>(arena, TCell{19, 20}, 40);
    LayGround<TFood>(arena, TCell{21, 20}, 20);
    LayGround<TWeed>(arena, TCell{20, 21}, 60);
    EXPECT_EQ(&Step(cell), &tile);
    EXPECT_EQ(tile.Value, 26);
}

// For example, {50,150} has a gap of 100, giving 65 and a value of 115. {170,180} has a gap of 10,
// giving 6.5, which rounds to 6 for 176.
TEST_F(GroundGrowthTest, GrowsByRoundedSixtyFivePercentOfTheGapAtLeastTwo) {
    const struct {
        int32_t Value, Richest, Grown;
    } cases[] = {
        {1, 2, 3},     // 0.65 rounds to 1, raised to 2
        {100, 0, 102}, // the richest tile itself still grows by 2
        {179, 0, 180}, // 181 is capped
        {178, 180, 180},
        {50, 150, 115},
        {170, 180, 176},
        // Exact halves go to the even neighbour.
        {10, 20, 16},  // 6.5 -> 6
        {30, 60, 50},  // 19.5 -> 20
        {5, 55, 37},   // 32.5 -> 32
        {5, 75, 51},   // 45.5 -> 46
        {5, 95, 63},   // 58.5 -> 58
        {5, 115, 77},  // 71.5 -> 72
        {5, 135, 89},  // 84.5 -> 84
        {5, 155, 103}, // 97.5 -> 98
        {5, 175, 115}, // 110.5 -> 110
    };
    const TCell cell{20, 20};
    for (const auto &c : cases) {
        // The same two cells are relaid on every pass, so each case starts with fresh tiles.
        TGroundTile &tile = LayGround<TFood>(arena, cell, c.Value);
        LayGround<TFood>(arena, TCell{21, 19}, c.Richest);
        Step(cell);
        EXPECT_EQ(tile.Value, c.Grown) << c.Value << " next to " << c.Richest;
    }
}

// A weed of 50 that is not empty ignores the food around it and grows toward the weed of 150: 50 +
// 65 = 115.
TEST_F(GroundGrowthTest, TilesOfTheOtherKindDoNotPullAFilledTile) {
    const TCell cell{20, 20};
    TGroundTile &tile = LayGround<TWeed>(arena, cell, 50);
    LayAround(cell, [&](TCell c) { LayGround<TFood>(arena, c, 180); });
    LayGround<TWeed>(arena, TCell{19, 21}, 150);
    EXPECT_EQ(&Step(cell), &tile);
    EXPECT_FALSE(tile.IsFood());
    EXPECT_EQ(tile.Value, 115);
}

// Each wrapped neighbour of 110 makes the gap 100, so 10 grows by 65 to 75.
TEST_F(GroundGrowthTest, NeighbourhoodWrapsAcrossTheCorner) {
    const TCell corner{0, 0};
    const TCell neighbours[] = {{63, 63}, {63, 0}, {63, 1}, {0, 63},
                                {0, 1},   {1, 63}, {1, 0},  {1, 1}};
    for (const TCell &neighbour : neighbours) {
        TGroundTile &tile = LayGround<TFood>(arena, corner, 10);
        LayGround<TFood>(arena, neighbour, 110);
        Step(corner);
        EXPECT_EQ(tile.Value, 75) << neighbour.X << "," << neighbour.Y;
        // The neighbour is set back to 0 so it does not count in the next pass.
        LayGround<TFood>(arena, neighbour, 0);
    }
}

// Cells two away add nothing, so the tile only grows by the minimum, from 10 to 12.
TEST_F(GroundGrowthTest, CellsBeyondTheNeighbourhoodDoNotCount) {
    const TCell corner{0, 0};
    for (const TCell far : {TCell{62, 0}, TCell{2, 0}, TCell{0, 62}, TCell{0, 2}, TCell{62, 62}}) {
        TGroundTile &tile = LayGround<TFood>(arena, corner, 10);
        LayGround<TFood>(arena, far, 110);
        Step(corner);
        EXPECT_EQ(tile.Value, 12) << far.X << "," << far.Y;
        LayGround<TFood>(arena, far, 0);
    }
}

// The weed of 5 at (63,63) is the corner's diagonal neighbour across both wraps, and it outweighs
// the empty food.
TEST_F(GroundGrowthTest, EmptyCornerTurnsOnAWrappedNeighbour) {
    const TCell corner{0, 0};
    LayGround<TFood>(arena, corner, 0);
    LayGround<TWeed>(arena, TCell{63, 63}, 5);
    TGroundTile &now = Step(corner);
    EXPECT_FALSE(now.IsFood());
    EXPECT_EQ(now.Value, 1);
}

} // namespace
} // namespace formicor::test
