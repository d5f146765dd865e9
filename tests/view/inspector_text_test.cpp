/*
 * Checks BuildInspectorText, which turns a pointer position in picture pixels into the coloured
 * lines describing one cell. Those lines give the coordinates, the ant and the eggs on the cell
 * with their team colours and values, then the scent and the ground. The fixture covers the arena
 * with food of value 0 and addresses a cell by its top-left pixel. Positions off the 512×512 field
 * give no text at all.
 */
#include "view/inspector_text.h"

#include "render_fixture.h"

#include <gtest/gtest.h>

#include <climits>

namespace formicor::test {
namespace {

// A line without a colour of its own is drawn in the window's text colour.
constexpr std::optional<TColor> kWindowText = std::nullopt;

class InspectorTextTest : public ::testing::Test {
  protected:
    // With every cell holding a ground tile, each listing ends in a ground line rather than
    // "Unknown ground type".
    InspectorTextTest() { CoverGround<TFood>(arena, 0); }

    TextLines Inspect(const TCell &cell) {
        // Cell (x, y) is reached through pixel (8x, 8y). A missing result fails the test, and the
        // helper then returns an empty list.
        const std::optional<TextLines> lines = BuildInspectorText(arena, cell.X * 8, cell.Y * 8);
        EXPECT_TRUE(lines.has_value());
        return lines.value_or(TextLines{});
    }

    // The match is declared before arena because members are initialised in declaration order, and
    // the reference binds into the match.
    Match match{3};
    Arena &arena = match.World;
};

TEST_F(InspectorTextTest, CellWithEverythingListsItAllInOrder) {
    const TCell cell{12, 34};
    NameTeam(match, 0, "Reds");
    NameTeam(match, 1, "Blues");
    TAnt &ant = PlaceAnt(arena, cell, 0, 100, 1);
    ant.Energy = 150;
    ant.KCount = 2;
    ant.Aggression = 3;
    ant.Age = 7;
    AddEgg(arena, cell, 1, 6).Energy = 80;
    AddEgg(arena, {12, 35}, 1, 6); // another cell: not listed
    AddEgg(arena, cell, 0, 1).Energy = 96;
    // Scent byte 66 is listed as the character 'B'.
    arena.SetScent(cell, 66);
    arena.SetGround(cell, std::make_unique<TFood>(arena, 95));

    // The order is fixed: coordinates, then the ant with its values, then each egg of this cell in
    // the order it was added, then the scent, and last the ground.
    const TextLines expected = {
        {"X: 12; Y: 34", kWindowText},
        {"Ant of Reds", PackColor(255, 0, 0)},
        {"  E: 150; K: 2; A: 3; T: 7", kWindowText},
        {"Egg of Blues", PackColor(0, 0, 127)},
        {"  E: 80", kWindowText},
        {"Egg of Reds", PackColor(234, 0, 0)},
        {"  E: 96", kWindowText},
        {"Scent B", kWindowText},
        {"Food 95", PackColor(0, 135, 0)},
    };
    EXPECT_EQ(Inspect(cell), expected);
}

TEST_F(InspectorTextTest, EmptyCellGivesCoordinatesAndGround) {
    arena.SetGround(TCell{40, 2}, std::make_unique<TWeed>(arena, 180));
    const TextLines expected = {
        {"X: 40; Y: 2", kWindowText},
        {"Weed 180", PackColor(210, 210, 210)},
    };
    EXPECT_EQ(Inspect({40, 2}), expected);
}

// This test skips the fixture, so no ground is set and the last line falls back to "Unknown ground
// type".
TEST(InspectorWithoutGround, CellWithoutGroundTileHasUnknownGround) {
    Arena arena;
    const TextLines expected = {
        {"X: 0; Y: 0", kWindowText},
        {"Unknown ground type", kWindowText},
    };
    EXPECT_EQ(BuildInspectorText(arena, 0, 0), expected);
}

struct PointerCase {
    int pixelX;
    int pixelY;
    const char *coordinates;
};

TEST_F(InspectorTextTest, PointerPixelsMapToCellsTruncating) {
    // Pixels map to cells by dividing by 8 and truncating: (7, 8) is cell (0, 1), (100, 300) is
    // cell (12, 37), and 511, the last pixel, lies in cell 63.
    const PointerCase cases[] = {
        {0, 0, "X: 0; Y: 0"},       {7, 8, "X: 0; Y: 1"},       {8, 7, "X: 1; Y: 0"},
        {100, 300, "X: 12; Y: 37"}, {511, 511, "X: 63; Y: 63"},
    };
    for (const PointerCase &pointer : cases) {
        const auto lines = BuildInspectorText(arena, pointer.pixelX, pointer.pixelY);
        ASSERT_TRUE(lines.has_value()) << pointer.pixelX << "," << pointer.pixelY;
        EXPECT_EQ(lines->front().Text, pointer.coordinates);
    }
}

TEST_F(InspectorTextTest, PointerOutsideTheFieldIsIgnored) {
    // Negative pixels are rejected even within 8 of zero, where a truncating division would still
    // give cell 0 (-7 / 8 == 0). INT_MIN and INT_MAX probe the limits of int.
    const std::pair<int, int> outside[] = {
        {-1, 0},  {0, -1},    {-7, -7},  {-8, 100},    {512, 0},
        {0, 512}, {512, 512}, {600, 20}, {INT_MIN, 0}, {INT_MAX, INT_MAX},
    };
    for (const auto &[x, y] : outside) {
        EXPECT_EQ(BuildInspectorText(arena, x, y), std::nullopt) << x << "," << y;
    }
}

struct ScentCase {
    uint8_t scent;
    const char *line; // nullptr: no scent line
};

// Bytes 0 and 64 add no scent line, which leaves only the coordinates and the ground; each byte
// above 64 adds one line between them.
TEST_F(InspectorTextTest, ScentLineShowsTheCharacterOfBytesAbove64) {
    const ScentCase cases[] = {
        {0, nullptr},
        {64, nullptr},
        {65, "Scent A"},
        {66, "Scent B"},
        {91, "Scent ["},
        {122, "Scent z"},
        {127, "Scent \x7F"},
#ifndef _WIN32
        // Linux texts are UTF-8: a byte above 127 alone is not a character.
        {128, "Scent \xEF\xBF\xBD"},
        {233, "Scent \xEF\xBF\xBD"},
        {255, "Scent \xEF\xBF\xBD"},
#endif
    };
    const TCell cell{1, 2};
    for (const ScentCase &scentCase : cases) {
        arena.SetScent(cell, scentCase.scent);
        const TextLines lines = Inspect(cell);
        if (scentCase.line == nullptr) {
            EXPECT_EQ(lines.size(), 2U) << "scent byte " << int{scentCase.scent};
        } else {
            ASSERT_EQ(lines.size(), 3U) << "scent byte " << int{scentCase.scent};
            EXPECT_EQ(lines[1], (TextLine{scentCase.line, kWindowText}));
        }
    }
}

TEST_F(InspectorTextTest, NamesAreShownAsValidText) {
#ifdef _WIN32
    GTEST_SKIP() << "names are converted from the ANSI code page there";
#endif
    const TCell cell{5, 5};
    NameTeam(match, 4, "Fourmi\xE9");
    PlaceAnt(arena, cell, 4, 100, 0);
    AddEgg(arena, cell, 4, 6);
    const TextLines lines = Inspect(cell);
    // The six lines are the coordinates, the ant with its values line, the egg with its value
    // line, and the ground, which puts the two names at indexes 1 and 3.
    ASSERT_EQ(lines.size(), 6U);
    EXPECT_EQ(lines[1].Text, "Ant of Fourmi\xEF\xBF\xBD");
    EXPECT_EQ(lines[3].Text, "Egg of Fourmi\xEF\xBF\xBD");
}

TEST_F(InspectorTextTest, RandomTeamColourIsTheColourOfThisCall) {
    const TCell cell{9, 9};
    PlaceAnt(arena, cell, 11, 100, 0);
    AddEgg(arena, cell, 11, 3);
    // Copying the arena's colour generator lets the test draw the same two values that
    // BuildInspectorText will draw, the ant's first and then the egg's.
    RandomSource draws = arena.ColorRng;
    const TColor ant = ScaleColor(0, 0, 0, 255, draws);
    const TColor egg = ScaleColor(0, 0, 0, 191, draws);
    const TextLines lines = Inspect(cell);
    ASSERT_EQ(lines.size(), 6U);
    EXPECT_EQ(lines[1].Color, ant);
    EXPECT_EQ(lines[3].Color, egg);
}

} // namespace
} // namespace formicor::test
