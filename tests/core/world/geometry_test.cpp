/*
 * Tests the torus geometry of a 64 by 64 field. The cases show coordinates and sums wrapping to a
 * remainder from 0 to 63, including at the int32 extremes. Offsets are turned by a facing
 * direction taken mod 4, and a target's bearing falls into one of four directions without any
 * wrapping. Distance is the sum of the shorter ways round each axis. The last test checks the
 * combined index helper against composing the separate wrap, turn and index functions for every
 * direction.
 */
#include "core/world/geometry.h"
#include "support/cell_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace formicor::test {
namespace {

// The int32 extremes test that wrapping stays correct where a plain sum would overflow.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// kMin (-2^31) is a multiple of 64, so it gives 0. kMax (2^31 - 1) gives 63, and kMax - 63 = 2^31
// - 64 gives 0.
TEST(WrapCoord, TakesTheNonNegativeRemainder) {
    const struct {
        int32_t In;
        int32_t Out;
    } cases[] = {{0, 0},     {-1, 63},      {-64, 0},      {-65, 63}, {63, 63},
                 {64, 0},    {100, 36},     {127, 63},     {-127, 1}, {kMin, 0},
                 {kMax, 63}, {kMin + 1, 1}, {kMax - 63, 0}};
    for (const auto &c : cases) {
        EXPECT_EQ(WrapCoord(c.In), c.Out) << c.In;
    }
}

// For {10,10} + {-75,130}: 10 - 75 = -65 wraps to 63, and 10 + 130 = 140 wraps to 140 - 128 = 12.
TEST(AddWrapped, WrapsTheSumOnBothAxes) {
    const struct {
        TCell A, B, Sum;
    } cases[] = {
        {{63, 0}, {1, -1}, {0, 63}},
        {{10, 10}, {-75, 130}, {63, 12}},
        {{0, 0}, {-64, 64}, {0, 0}},
        // The 32-bit sum wraps first; 2^32 is a multiple of 64, so the cell
        // is still the mathematical one.
        {{kMax, kMin}, {1, -1}, {0, 63}},
        {{10, 10}, {kMin, kMax}, {10, 9}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(AddWrapped(c.A, c.B), c.Sum);
    }
}

// Offsets are given as (side, ahead). Direction 0 gives (side, -ahead), 1 gives (ahead, side), 2
// gives (-side, ahead) and 3 gives (-ahead, -side). So (2,5) facing 0 is (2,-5).
TEST(RotateByDirection, FollowsTheTableForEachFacing) {
    const TCell expected[] = {{2, -5}, {5, 2}, {-2, 5}, {-5, -2}};
    for (uint8_t d = 0; d < 4; ++d) {
        EXPECT_EQ(RotateByDirection(2, 5, d), expected[d]) << int(d);
    }
    // One cell ahead is up (Y - 1) for direction 0, right for 1, down for 2 and left for 3.
    const TCell ahead[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    for (uint8_t d = 0; d < 4; ++d) {
        EXPECT_EQ(RotateByDirection(0, 1, d), ahead[d]) << int(d);
    }
    // A side offset of +1 facing up stays +X, so side points to the right of the facing.
    EXPECT_EQ(RotateByDirection(1, 0, 0), (TCell{1, 0}));
}

// Every byte from 4 to 255 turns like d % 4; for example, 255 turns like 3, giving (-5,-2).
TEST(RotateByDirection, TurnsDirectionsAboveThreeAsModFour) {
    const TCell expected[] = {{2, -5}, {5, 2}, {-2, 5}, {-5, -2}};
    for (int d = 4; d <= 255; ++d) {
        EXPECT_EQ(RotateByDirection(2, 5, static_cast<uint8_t>(d)), expected[d % 4]) << d;
    }
}

TEST(RotateByDirection, NegatesExtremeOffsetsWithoutOverflow) {
    // -INT32_MIN wraps to INT32_MIN at 32 bits.
    EXPECT_EQ(RotateByDirection(kMin, kMin, 0), (TCell{kMin, kMin}));
    // Direction 3 gives (-ahead, -side) = (-kMax, -kMin), and -kMin wraps to kMin.
    EXPECT_EQ(RotateByDirection(kMin, kMax, 3), (TCell{-kMax, kMin}));
    EXPECT_EQ(RotateByDirection(kMin, kMax, 2), (TCell{kMin, kMax}));
}

struct TowardCase {
    TCell From, To;
    uint8_t Direction;
};

void PrintTo(const TowardCase &c, std::ostream *out) {
    *out << "(" << c.From.X << "," << c.From.Y << ") -> (" << c.To.X << "," << c.To.Y << ")";
}

class DirectionTowardTest : public testing::TestWithParam<TowardCase> {};

// Each case is printed through PrintTo as its From and To cells when it fails.
TEST_P(DirectionTowardTest, GivesTheDirectionOfTheBearing) {
    const TowardCase &c = GetParam();
    EXPECT_EQ(DirectionToward(c.From, c.To), c.Direction);
}

// Up and up-right give 0, right and down-right give 1, down and down-left give 2, and left and
// up-left give 3.
INSTANTIATE_TEST_SUITE_P(
    EightNeighbours, DirectionTowardTest,
    testing::Values(TowardCase{{5, 5}, {5, 4}, 0}, TowardCase{{5, 5}, {6, 4}, 0},
                    TowardCase{{5, 5}, {6, 5}, 1}, TowardCase{{5, 5}, {6, 6}, 1},
                    TowardCase{{5, 5}, {5, 6}, 2}, TowardCase{{5, 5}, {4, 6}, 2},
                    TowardCase{{5, 5}, {4, 5}, 3}, TowardCase{{5, 5}, {4, 4}, 3}));

INSTANTIATE_TEST_SUITE_P(SpecialCases, DirectionTowardTest,
                         testing::Values(
                             // Equal cells point down.
                             TowardCase{{5, 5}, {5, 5}, 2},
                             // The wrap is ignored: the target is pointed at the long way around.
                             TowardCase{{5, 5}, {60, 5}, 1}, TowardCase{{60, 5}, {5, 5}, 3},
                             TowardCase{{5, 2}, {5, 60}, 2},
                             // Exact diagonals go to the direction just anticlockwise of them.
                             TowardCase{{0, 0}, {63, 63}, 1}, TowardCase{{63, 0}, {0, 63}, 2},
                             TowardCase{{63, 63}, {0, 0}, 3}, TowardCase{{0, 63}, {63, 0}, 0},
                             // Bearings near the boundaries, rounded to whole degrees first.
                             TowardCase{{0, 62}, {63, 0}, 0}, TowardCase{{0, 40}, {41, 0}, 1},
                             TowardCase{{0, 0}, {41, 40}, 1}, TowardCase{{0, 0}, {40, 41}, 2},
                             TowardCase{{41, 0}, {1, 41}, 2}, TowardCase{{41, 0}, {0, 40}, 3},
                             TowardCase{{41, 41}, {0, 1}, 3}, TowardCase{{41, 41}, {1, 0}, 0},
                             // Points far off the field: the differences wrap at 32 bits.
                             TowardCase{{0, 0}, {kMax, 0}, 1}, TowardCase{{0, 0}, {0, kMin}, 0},
                             TowardCase{{0, 0}, {0, kMax}, 2}));

// (10,0) to (60,0) is min(50, 14) = 14 on X. (0,0) to (32,32) is 32 + 32 = 64, the largest a
// distance can be.
TEST(CellDistance, CountsTheShorterWayOnEachAxis) {
    const struct {
        TCell A, B;
        int32_t Distance;
    } cases[] = {
        {{0, 0}, {63, 63}, 2}, {{30, 5}, {34, 5}, 4},  {{10, 0}, {60, 0}, 14},
        {{5, 2}, {5, 60}, 6},  {{0, 0}, {32, 32}, 64}, {{7, 7}, {7, 7}, 0},
        {{34, 5}, {30, 5}, 4}, {{60, 0}, {10, 0}, 14}, {{0, 31}, {0, 63}, 32},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CellDistance(c.A, c.B), c.Distance)
            << "(" << c.A.X << "," << c.A.Y << ") (" << c.B.X << "," << c.B.Y << ")";
    }
}

// (100,0) wraps to 36, whose shorter way to 0 is 28. (-65,130) wraps to (63,2), which is 1 + 2 = 3
// from the origin.
TEST(CellDistance, MeasuresPointsOffTheFieldAsTheirWrappedCells) {
    const struct {
        TCell Point, Cell;
        int32_t Distance;
    } cases[] = {
        {{-1, -1}, {0, 0}, 2},        {{64, 0}, {0, 0}, 0},      {{100, 0}, {0, 0}, 28},
        {{-65, 130}, {0, 0}, 3},      {{kMin, kMax}, {0, 0}, 1}, {{kMax, kMin}, {63, 0}, 0},
        {{kMin, kMin}, {32, 32}, 64},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CellDistance(c.Point, c.Cell), c.Distance)
            << "(" << c.Point.X << "," << c.Point.Y << ")";
        // Both argument orders are checked, so wrapping must apply to either side.
        EXPECT_EQ(CellDistance(c.Cell, c.Point), c.Distance)
            << "(" << c.Point.X << "," << c.Point.Y << ")";
    }
}

// 256 directions × 5 cells × 15 × 15 offsets makes 288000 checks. ASSERT_EQ stops at the first
// mismatch instead of flooding the output.
TEST(RelativeIndexOnField, AgreesWithTurningThenOffsetting) {
    const int32_t offsets[] = {kMin, kMin + 1, -1000, -65, -64, -63,  -1,  0,
                               1,    31,       63,    64,  65,  1000, kMax};
    const TCell cells[] = {{0, 0}, {63, 63}, {0, 63}, {63, 0}, {17, 42}};
    for (int d = 0; d <= 255; ++d) {
        const auto direction = static_cast<uint8_t>(d);
        for (const TCell &cell : cells) {
            for (int32_t side : offsets) {
                for (int32_t ahead : offsets) {
                    ASSERT_EQ(RelativeIndexOnField(cell, side, ahead, direction),
                              static_cast<uint32_t>(CellIndex(
                                  AddWrapped(cell, RotateByDirection(side, ahead, direction)))))
                        << "cell (" << cell.X << ", " << cell.Y << "), side " << side << ", ahead "
                        << ahead << ", direction " << d;
                }
            }
        }
    }
}

} // namespace
} // namespace formicor::test
