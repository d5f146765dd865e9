/*
 * Checks the rounding rule and the colour helpers built on it: RoundHalfEven on numerator and
 * denominator pairs, the colour a ground tile shows for its amount, ScaleColor with its random
 * rule for black, and ScaleColorValue on packed colours. Where ScaleColor draws from a
 * RandomSource, a twin source with the same seed runs the same draws, and comparing the next value
 * of both proves how many draws were used.
 */
#include "core/world/arena.h"
#include "core/world/color.h"
#include "core/world/ground_tile.h"
#include "core/world/random_source.h"
#include "core/world/rounding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace formicor::test {
namespace {

TEST(RoundHalfEven, RoundsToTheNearestAndHalvesToTheEvenNeighbour) {
    // Halves go to the even neighbour on both signs: 5/2 = 2.5 gives 2 and -3/2 = -1.5 gives -2.
    // The last two rows sit at the int32 edges: 4294967293/2 = 2147483646.5 rounds to the even
    // 2147483646, and -4294967296/2 is exactly the minimum, written as -2147483647 - 1 because
    // 2147483648 is not an int literal.
    const struct {
        int64_t Numerator, Denominator;
        int32_t Rounded;
    } cases[] = {
        {13, 2, 6},
        {15, 2, 8},
        {1, 2, 0},
        {3, 2, 2},
        {5, 2, 2},
        {-1, 2, 0},
        {-3, 2, -2},
        {-13, 2, -6},
        {-15, 2, -8},
        {7, 3, 2},
        {8, 3, 3},
        {-7, 3, -2},
        {-8, 3, -3},
        {0, 5, 0},
        {10, 5, 2},
        {-10, 5, -2},
        {-1, 3, 0},
        {-2, 3, -1},
        {4294967293LL, 2, 2147483646},
        {-4294967296LL, 2, -2147483647 - 1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(RoundHalfEven(c.Numerator, c.Denominator), c.Rounded)
            << c.Numerator << "/" << c.Denominator;
    }
}

TEST(GroundColor, ScalesTheKindsColourByTheAmount) {
    Arena arena;
    // Intensity = Value * 255 / 180, halves to even: 8.5 -> 8, 25.5 -> 26,
    // 127.5 -> 128.
    const struct {
        int32_t Value, Intensity;
    } cases[] = {{6, 8}, {18, 26}, {90, 128}, {180, 255}, {1, 1}, {0, 0}};
    for (const auto &c : cases) {
        EXPECT_EQ(TFood(arena, c.Value).GetColor(), PackColor(0, c.Intensity, 0)) << c.Value;
    }
    // Weed shows grey in proportion to its amount: 90 is half of 180 and gives 105, half of 210.
    EXPECT_EQ(TWeed(arena, 180).GetColor(), PackColor(210, 210, 210));
    EXPECT_EQ(TWeed(arena, 90).GetColor(), PackColor(105, 105, 105));
    EXPECT_EQ(TWeed(arena, 0).GetColor(), PackColor(0, 0, 0));
}

TEST(ScaleColor, ScalesEachChannelRounded) {
    RandomSource random(1);
    // Each channel becomes channel x intensity / 255, rounded: 255 x 128 / 255 = 128 and 128 x 128
    // / 255 = 64.25, which gives 64. At intensity 64 the channels 1, 2 and 3 give 0.25, 0.50 and
    // 0.75, which round to 0, 1 and 1.
    EXPECT_EQ(ScaleColor(255, 128, 0, 128, random), PackColor(128, 64, 0));
    EXPECT_EQ(ScaleColor(255, 0, 128, 255, random), PackColor(255, 0, 128));
    EXPECT_EQ(ScaleColor(192, 128, 64, 0, random), PackColor(0, 0, 0));
    EXPECT_EQ(ScaleColor(1, 2, 3, 64, random), PackColor(0, 1, 1));
}

TEST(ScaleColor, BlackDrawsRedGreenBlueInOrder) {
    RandomSource random(7);
    RandomSource twin(7);
    // The twin makes the same three draws in red, green and blue order. The final Next comparison
    // shows that ScaleColor used exactly three draws, no more.
    const auto red = static_cast<int32_t>(twin.Random(255));
    const auto green = static_cast<int32_t>(twin.Random(255));
    const auto blue = static_cast<int32_t>(twin.Random(255));
    EXPECT_EQ(ScaleColor(0, 0, 0, 255, random), PackColor(red, green, blue));
    EXPECT_EQ(random.Next(), twin.Next());
}

TEST(ScaleColor, BlackAtIntensityZeroStillUsesThreeDraws) {
    RandomSource random(11);
    RandomSource twin(11);
    for (int i = 0; i < 3; ++i) {
        twin.Random(255);
    }
    // At intensity zero the colour is black, but the three draws are still taken, so the sequence
    // moves the same way whatever the intensity.
    EXPECT_EQ(ScaleColor(0, 0, 0, 0, random), PackColor(0, 0, 0));
    EXPECT_EQ(random.Next(), twin.Next());
}

TEST(ScaleColor, RandomChannelsStayBelow255AndVary) {
    RandomSource random(3);
    std::set<TColor> colours;
    int32_t highest = 0;
    for (int i = 0; i < 3000; ++i) {
        const TColor colour = ScaleColor(0, 0, 0, 255, random);
        highest = std::max({highest, RedOf(colour), GreenOf(colour), BlueOf(colour)});
        colours.insert(colour);
    }
    // A maximum of exactly 254 over 9000 channel draws shows that Random(255) yields 0 to 254.
    // More than 2900 distinct colours in 3000 shows that the channels are drawn apart, not copied
    // from one draw.
    EXPECT_EQ(highest, 254);
    EXPECT_GT(colours.size(), 2900U);
}

TEST(ScaleColorValue, ScalesThePackedChannelsAndIgnoresTheTopByte) {
    EXPECT_EQ(ScaleColorValue(PackColor(255, 128, 0), 128), PackColor(128, 64, 0));
    // The top byte, whether 0xFF or 0xAB, is dropped from the result, and only the three colour
    // channels are scaled.
    EXPECT_EQ(ScaleColorValue(0xFF000000U | PackColor(255, 128, 0), 128), PackColor(128, 64, 0));
    EXPECT_EQ(ScaleColorValue(0xAB000000U | PackColor(10, 20, 30), 255), PackColor(10, 20, 30));
    // Black stays black: no random rule here.
    EXPECT_EQ(ScaleColorValue(0, 255), PackColor(0, 0, 0));
}

} // namespace
} // namespace formicor::test
