#include "core/ant/ant.h"
#include "core/world/arena.h"
#include "core/world/geometry.h"
#include "core/world/random_source.h"

#include <gtest/gtest.h>

#include <memory>

namespace formicor::test {
namespace {

// The distance by measuring every scented cell of the field.
int32_t MeasureEveryCell(const Arena &arena, const TCell &from) {
    int32_t best = -1;
    for (int32_t x = 0; x < kFieldSize; ++x) {
        for (int32_t y = 0; y < kFieldSize; ++y) {
            if (arena.ScentAt(TCell{x, y}) > kNoScent) {
                const int32_t distance = CellDistance(TCell{x, y}, from);
                best = (best == -1 || distance < best) ? distance : best;
            }
        }
    }
    return best;
}

// Fields with 0 to a few scents anywhere, including the far corners of the
// torus (distance 64) and bytes at and around the threshold.
TEST(NearestScentTest, AgreesWithMeasuringEveryCell) {
    Arena arena(1);
    TAnt ant(arena, 100, 0);
    RandomSource random(99);
    for (int round = 0; round < 400; ++round) {
        arena.FillScent(kNoScent);
        const uint32_t scents = random.Random(6);
        for (uint32_t i = 0; i < scents; ++i) {
            const uint8_t scent = static_cast<uint8_t>(60 + random.Random(196));
            arena.SetScent(CellAt(random.Random(kCellCount)), scent);
        }
        ant.Position =
            TCell{static_cast<int32_t>(random.Random(64)), static_cast<int32_t>(random.Random(64))};
        ASSERT_EQ(ant.NearestScentDistance(), MeasureEveryCell(arena, ant.Position))
            << "round " << round;
    }
}

// Crowded fields, where the search ends after the first few columns.
TEST(NearestScentTest, AgreesWithMeasuringEveryCellOnCrowdedFields) {
    Arena arena(1);
    TAnt ant(arena, 100, 0);
    RandomSource random(7);
    for (const uint32_t scents : {20U, 200U, 2000U, 6000U}) {
        for (int round = 0; round < 25; ++round) {
            arena.FillScent(kNoScent);
            for (uint32_t i = 0; i < scents; ++i) {
                arena.SetScent(CellAt(random.Random(kCellCount)),
                               static_cast<uint8_t>(random.Random(256)));
            }
            ant.Position = TCell{static_cast<int32_t>(random.Random(64)),
                                 static_cast<int32_t>(random.Random(64))};
            ASSERT_EQ(ant.NearestScentDistance(), MeasureEveryCell(arena, ant.Position))
                << scents << " scents, round " << round;
        }
    }
}

// Every byte value, alone on the field, at rows that begin and end the
// groups of eight rows the search reads together, in columns on both sides
// of the ant and across the wrap.
TEST(NearestScentTest, CountsEveryByteAboveTheThresholdInEveryRowPlace) {
    Arena arena(1);
    TAnt ant(arena, 100, 0);
    ant.Position = TCell{2, 60};
    for (int value = 0; value < 256; ++value) {
        for (const int32_t x : {0, 2, 3, 40, 63}) {
            for (const int32_t y : {0, 7, 8, 31, 32, 56, 59, 60, 63}) {
                arena.FillScent(kNoScent);
                arena.SetScent(TCell{x, y}, static_cast<uint8_t>(value));
                const int32_t expected = value > kNoScent ? CellDistance({x, y}, ant.Position) : -1;
                ASSERT_EQ(ant.NearestScentDistance(), expected)
                    << "byte " << value << " at (" << x << ", " << y << ")";
            }
        }
    }
}

TEST(NearestScentTest, FindsTheOppositeCornerOfTheTorus) {
    Arena arena(1);
    TAnt ant(arena, 100, 0);
    arena.FillScent(kNoScent);
    ant.Position = TCell{5, 9};
    arena.SetScent(TCell{37, 41}, 'A');
    EXPECT_EQ(ant.NearestScentDistance(), 64);
    arena.SetScent(TCell{37, 9}, 'B');
    EXPECT_EQ(ant.NearestScentDistance(), 32);
}

} // namespace
} // namespace formicor::test
