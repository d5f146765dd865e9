// EatFood, CutWeed and LayEgg on the ant's own cell, with the amounts a
// plug-in may hand in, sensible or not.
#include "probe_arena.h"

#include <gtest/gtest.h>

#include <limits>

namespace formicor::test {
namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

class AntForagingTest : public ProbeArena {
  protected:
    const TCell cell{10, 10};
};

TEST_F(AntForagingTest, EatFoodEatsOrDrops) {
    const struct {
        int32_t Amount, Food, Energy;
        int32_t FoodAfter, EnergyAfter; // energy right after the call
        bool Dies;
    } cases[] = {
        {50, 30, 100, 0, 130, false},
        {20, 30, 100, 10, 120, false},
        {0, 80, 100, 80, 100, false},
        {-50, 150, 100, 180, 50, false}, // 20 of the 50 dropped are lost
        {-500, 0, 100, 100, 0, true},
        {kMax, 30, 100, 0, 130, false},
        // Dropping INT32_MIN: its magnitude wraps to INT32_MIN itself, which
        // is then the smaller of it and the energy. 100 - INT32_MIN wraps to
        // -2147483548, and 50 + INT32_MIN clamps to 0.
        {kMin, 50, 100, 0, -2147483548, true},
        // Dropping all of a huge energy on a cell: the sum is taken in 64
        // bits, so the cell is full, not wrapped round to empty.
        {-kMax, 100, kMax, 180, 0, true},
        // Eating past INT32_MAX wraps the energy negative.
        {30, 30, kMax - 5, 0, kMin + 24, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "EatFood(" << c.Amount << ") on " << c.Food << " with " << c.Energy);
        LayGround<TFood>(arena, cell, c.Food);
        TAnt &ant = PlaceAnt(arena, cell, 0, c.Energy);
        Run(ant, {{FORMICOR_SLOT_EAT_FOOD, c.Amount}, {FORMICOR_SLOT_GET_ENERGY}});
        EXPECT_EQ(arena.GroundAt(cell).Value, c.FoodAfter);
        EXPECT_TRUE(arena.GroundAt(cell).IsFood());
        EXPECT_EQ(ResultOf(ant.Memory, 1).First, c.EnergyAfter);
        EXPECT_EQ(ant.Expired, c.Dies);
        EXPECT_EQ(AntOn(cell) == nullptr, c.Dies);
        arena.FreeRetired();
    }
}

TEST_F(AntForagingTest, CutWeedLowersTheWeedForFree) {
    const struct {
        int32_t Amount, Weed, WeedAfter;
    } cases[] = {
        {30, 100, 70}, {500, 100, 0}, {100, 100, 0}, {kMax, 100, 0}, {1, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "CutWeed(" << c.Amount << ") on " << c.Weed);
        LayGround<TWeed>(arena, cell, c.Weed);
        TAnt &ant = PlaceAnt(arena, cell, 0, 1000);
        Run(ant, {{FORMICOR_SLOT_CUT_WEED, c.Amount}, {FORMICOR_SLOT_GET_ENERGY}});
        EXPECT_EQ(arena.GroundAt(cell).Value, c.WeedAfter);
        EXPECT_FALSE(arena.GroundAt(cell).IsFood());
        EXPECT_EQ(ResultOf(ant.Memory, 1).First, 1000);
        EXPECT_TRUE(LogLines().empty());
    }
}

TEST_F(AntForagingTest, CuttingNothingOrLessIsLoggedAndUsesTheAction) {
    for (int32_t amount : {0, -5, kMin}) {
        SCOPED_TRACE(amount);
        arena.Log.Clear();
        arena.RemoveAnts();
        LayGround<TWeed>(arena, cell, 100);
        TAnt &ant = PlaceAnt(arena, cell, 1, 1000, 1);
        Run(ant, {{FORMICOR_SLOT_CUT_WEED, amount}, {FORMICOR_SLOT_MOVE_FORWARD}});
        EXPECT_EQ(LogLines(),
                  std::vector<std::string>{
                      "C++ Probe's AI is more stupid than stupid and tried to PLANT weed."});
        EXPECT_EQ(arena.GroundAt(cell).Value, 100);
        EXPECT_EQ(ant.Position, cell);
    }
}

TEST_F(AntForagingTest, LayEggSplitsTheEnergy) {
    const struct {
        int32_t Amount, Energy;
        int32_t EggEnergy, EnergyAfter; // energy right after the call
        bool Dies;
    } cases[] = {
        {150, 1000, 120, 850, false},
        // 0.8 x the investment is rounded, not cut: 157.6 gives 158 and
        // -160.8 gives -161.
        {197, 1000, 158, 803, false},
        {-201, 300, -161, 501, false},
        {500, 1000, 160, 500, false},
        {5000, 1000, 160, -4000, true},
        {-100, 300, -80, 400, false},
        {200, 200, 160, 0, true},
        {0, 1000, 0, 1000, false},
        // min(200, INT32_MIN, energy) is INT32_MIN: the egg keeps 0.8 of it,
        // rounded, and the ant's 1000 - INT32_MIN wraps to -2147482648.
        {kMin, 1000, -1717986918, -2147482648, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "LayEgg(" << c.Amount << ") with " << c.Energy);
        arena.EggList.Clear();
        TAnt &ant = PlaceAnt(arena, cell, 3, c.Energy);
        Run(ant, {{FORMICOR_SLOT_LAY_EGG, c.Amount}, {FORMICOR_SLOT_GET_ENERGY}});
        ASSERT_EQ(arena.EggList.Count(), 1);
        const TEgg &egg = arena.EggList[0];
        EXPECT_EQ(egg.Energy, c.EggEnergy);
        EXPECT_EQ(egg.Team, 3);
        EXPECT_EQ(egg.Position, cell);
        EXPECT_EQ(ResultOf(ant.Memory, 1).First, c.EnergyAfter);
        EXPECT_EQ(ant.Expired, c.Dies);
        arena.FreeRetired();
    }
}

TEST_F(AntForagingTest, LayEggBelow200DoesNothing) {
    TAnt &ant = PlaceAnt(arena, cell, 0, 199);
    Run(ant, {{FORMICOR_SLOT_LAY_EGG, 150}, {FORMICOR_SLOT_GET_ENERGY}});
    EXPECT_EQ(arena.EggList.Count(), 0);
    EXPECT_EQ(ResultOf(ant.Memory, 1).First, 199);
}

} // namespace
} // namespace formicor::test
