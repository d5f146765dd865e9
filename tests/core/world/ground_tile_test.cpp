/*
 * Typed tests, run for both TFood and TWeed, of how a tile's amount is kept. The constructor keeps
 * an amount from 0 to 180. It replaces any other amount by 60 plus one draw of Random(20), taking
 * exactly one draw from the arena's generator. ChangeAmount clamps the whole sum to the range 0 to
 * 180 without int32 wrapping.
 */
#include "core/world/arena.h"
#include "core/world/ground_tile.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace formicor::test {
namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

template <typename Kind> class GroundTileTest : public testing::Test {};
using GroundKinds = testing::Types<TFood, TWeed>;
TYPED_TEST_SUITE(GroundTileTest, GroundKinds);

TYPED_TEST(GroundTileTest, KeepsAnAmountWithinTheRange) {
    Arena arena(5);
    // Both ends of the range, 0 and 180, are kept as given.
    for (int32_t amount : {0, 1, 90, 179, 180}) {
        EXPECT_EQ(TypeParam(arena, amount).Value, amount);
    }
}

TYPED_TEST(GroundTileTest, ReplacesAnAmountOutsideTheRangeByOneDraw) {
    Arena arena(5);
    for (int32_t amount : {181, -1, 1000, kMin, kMax}) {
        // A copy of the generator predicts the draw. Comparing the next values afterwards shows
        // the constructor consumed exactly one draw.
        RandomSource twin = arena.Rng;
        const auto expected = 60 + static_cast<int32_t>(twin.Random(20));
        const int32_t value = TypeParam(arena, amount).Value;
        EXPECT_EQ(value, expected) << amount;
        EXPECT_GE(value, 60);
        EXPECT_LE(value, 79);
        EXPECT_EQ(arena.Rng.Next(), twin.Next()) << "one draw for " << amount;
    }
}

// For example, 170 + 45 = 215 is cut to 180, and 20 - 50 = -30 is raised to 0.
TYPED_TEST(GroundTileTest, ChangeAmountClampsTheWholeSum) {
    Arena arena;
    const struct {
        int32_t Value, Delta, Result;
    } cases[] = {
        {170, 45, 180},
        {20, -50, 0},
        {180, 0, 180},
        {100, -30, 70},
        {0, 180, 180},
        {0, kMax, 180},
        {0, kMin, 0},
        {180, kMin, 0},
        // 100 + INT32_MAX does not wrap round to a negative sum: the cell is
        // full, what does not fit is lost.
        {100, kMax, 180},
        {1, kMax, 180},
        // 1 + INT32_MIN stays negative: 0.
        {1, kMin, 0},
    };
    for (const auto &c : cases) {
        TypeParam tile(arena, c.Value);
        tile.ChangeAmount(c.Delta);
        EXPECT_EQ(tile.Value, c.Result) << c.Value << " + " << c.Delta;
    }
}

} // namespace
} // namespace formicor::test
