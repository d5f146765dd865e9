/*
 * Tests DrawField, which paints each field cell of an arena as an 8 × 8 block of a Picture; each
 * test builds a small arena, draws it and reads cells back with CellInk and SolidColor. Ground is
 * shaded by its kind and amount, and the first egg on a cell covers the ground. An ant covers eggs
 * and scent with its heading mark in the inverse colour. Scent letters are drawn in the painted
 * colour's inverse scaled to 192, and team 11 takes random colours from a source seeded with the
 * frame number.
 */
#include "view/field_renderer.h"

#include "cell_probe.h"
#include "glyph_rows.h"
#include "render_fixture.h"
#include "view/picture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace formicor::test {
namespace {

constexpr TColor kBlack = PackColor(0, 0, 0);
constexpr TColor kWhite = PackColor(255, 255, 255);
constexpr TColor kRed = PackColor(255, 0, 0);
constexpr TColor kCyan = PackColor(0, 255, 255);
// The inverse of black is white, which scaled by 192 / 255 gives this grey.
constexpr TColor kLetterOnBlack = PackColor(192, 192, 192);

GlyphRows Glyph(int glyph) {
    // Glyph numbers start at 1, so Glyph(1) is the first row pattern of kGlyphRows.
    return kGlyphRows[glyph - 1];
}

// The field starts as food with amount 0 everywhere: black ground.
class FieldRendererTest : public ::testing::Test {
  protected:
    FieldRendererTest() { CoverGround<TFood>(arena, 0); }

    void Draw(bool hideScents = false) { DrawField(arena, hideScents, picture); }
    void SetScent(const TCell &cell, uint8_t scent) { arena.SetScent(cell, scent); }

    Arena arena{7};
    Picture picture;
};

struct HeadingCase {
    uint8_t direction;
    GlyphRows mark;
};

// The mark is glyph code 27 + Direction (mod 256): 4 and 5 give codes 31 and
// 32, which select nothing; 38 gives 65 ("A") and 255 wraps to 26 ("Z").
const HeadingCase kHeadingCases[] = {
    {0, Glyph(27)}, {1, Glyph(28)}, {2, Glyph(29)}, {3, Glyph(30)},
    {4, kNoInk},    {5, kNoInk},    {38, Glyph(1)}, {255, Glyph(26)},
};

TEST_F(FieldRendererTest, AntShowsItsHeadingMarkInTheInverseColour) {
    const TCell cell{5, 40};
    for (const HeadingCase &heading : kHeadingCases) {
        SCOPED_TRACE(::testing::Message() << "direction " << int{heading.direction});
        PlaceAnt(arena, cell, 0, 100, heading.direction);
        Draw();
        // Team 0 is painted red, so its mark is drawn in cyan, the inverse of red.
        EXPECT_EQ(CellInk(picture, cell, kRed, kCyan), heading.mark);
    }
}

TEST_F(FieldRendererTest, AntCoversItsEggsAndScent) {
    const TCell cell{10, 20};
    PlaceAnt(arena, cell, 0, 100, 2);
    AddEgg(arena, cell, 1, 6);
    AddEgg(arena, cell, 2, 1);
    SetScent(cell, 'B');
    Draw();
    // Direction 2 gives code 29, and the two eggs and the B scent leave no trace.
    EXPECT_EQ(CellInk(picture, cell, kRed, kCyan), Glyph(29));
}

TEST_F(FieldRendererTest, FirstEggInListOrderIsDrawnOnASharedCell) {
    CoverGround<TFood>(arena, 180);
    AddEgg(arena, {3, 4}, 0, 6);  // intensity 127
    AddEgg(arena, {3, 4}, 1, 1);  // intensity 234
    AddEgg(arena, {4, 3}, 2, 3);  // intensity 191
    AddEgg(arena, {4, 3}, 0, 12); // intensity 0
    Draw();
    // Only the egg added first on a cell shows. {4, 4} has no egg, so the full food amount of 180
    // shows as pure green.
    EXPECT_EQ(SolidColor(picture, {3, 4}), PackColor(127, 0, 0));
    EXPECT_EQ(SolidColor(picture, {4, 3}), PackColor(191, 191, 0));
    EXPECT_EQ(SolidColor(picture, {4, 4}), PackColor(0, 255, 0));
}

TEST_F(FieldRendererTest, GroundShowsItsAmountInItsKindsColour) {
    arena.SetGround(TCell{6, 7}, std::make_unique<TFood>(arena, 90));
    arena.SetGround(TCell{7, 6}, std::make_unique<TWeed>(arena, 90));
    arena.SetGround(TCell{7, 7}, std::make_unique<TWeed>(arena, 180));
    Draw();
    EXPECT_EQ(SolidColor(picture, {6, 7}), PackColor(0, 128, 0));
    // The shade follows the amount: weed 180 gives 210 and weed 90 gives half, 105, while food 90
    // gives 128 of green.
    EXPECT_EQ(SolidColor(picture, {7, 6}), PackColor(105, 105, 105));
    EXPECT_EQ(SolidColor(picture, {7, 7}), PackColor(210, 210, 210));
    EXPECT_EQ(SolidColor(picture, {6, 6}), kBlack);
}

struct ScentRange {
    int first;
    int last;
    int firstGlyph; // 0: no letter for the whole range
};

// Every byte 0..255: only bytes above 64 are scents, and they show the glyph
// their code selects.
constexpr ScentRange kScentRanges[] = {
    {0, 64, 0}, {65, 90, 1}, {91, 94, 27}, {95, 96, 0}, {97, 122, 1}, {123, 126, 27}, {127, 255, 0},
};

TEST_F(FieldRendererTest, ScentBytesShowTheLettersTheySelect) {
    // Byte s lies on the cell of grid index s: (s / 64, s % 64).
    for (int scent = 0; scent < 256; ++scent) {
        arena.SetScent(CellAt(scent), static_cast<uint8_t>(scent));
    }
    Draw();
    for (const ScentRange &range : kScentRanges) {
        for (int scent = range.first; scent <= range.last; ++scent) {
            // Lower and upper case select the same glyph: bytes 65 and 97 both give Glyph(1), and
            // the table's ranges repeat every 32 codes.
            const GlyphRows expected =
                range.firstGlyph == 0 ? kNoInk : Glyph(range.firstGlyph + scent - range.first);
            EXPECT_EQ(CellInk(picture, {scent / 64, scent % 64}, kBlack, kLetterOnBlack), expected)
                << "scent byte " << scent;
        }
    }
}

struct LetterColourCase {
    TCell cell;
    TColor background;
    TColor letter;
};

TEST_F(FieldRendererTest, LetterColourIsTheScaledInverseOfThePaintedCell) {
    AddEgg(arena, {2, 3}, 5, 0); // ripe: full team colour, white
    arena.SetGround(TCell{3, 2}, std::make_unique<TFood>(arena, 180));
    AddEgg(arena, {4, 5}, 8, 6); // (192, 128, 64) at intensity 127
    // Each letter is its cell colour's inverse scaled by 192 / 255 and rounded. Green (0, 255, 0)
    // inverts to (255, 0, 255) and becomes (192, 0, 192), while (96, 64, 32) inverts to (159, 191,
    // 223) and becomes (120, 144, 168).
    const LetterColourCase cases[] = {
        {{1, 1}, kBlack, kLetterOnBlack},
        {{2, 3}, kWhite, kBlack},
        {{3, 2}, PackColor(0, 255, 0), PackColor(192, 0, 192)},
        {{4, 5}, PackColor(96, 64, 32), PackColor(120, 144, 168)},
    };
    for (const LetterColourCase &letterCase : cases) {
        SetScent(letterCase.cell, 'K');
    }
    Draw();
    for (const LetterColourCase &letterCase : cases) {
        EXPECT_EQ(CellInk(picture, letterCase.cell, letterCase.background, letterCase.letter),
                  Glyph(11))
            << "cell " << letterCase.cell.X << "," << letterCase.cell.Y;
    }
}

TEST_F(FieldRendererTest, HiddenScentsDrawNoLetterUntilShownAgain) {
    SetScent({9, 9}, 'S');
    AddEgg(arena, {8, 9}, 5, 0);
    SetScent({8, 9}, 'T');
    Draw();
    Draw(true);
    // While scents are hidden, both cells are solid: black ground and the ripe egg's white.
    EXPECT_EQ(SolidColor(picture, {9, 9}), kBlack);
    EXPECT_EQ(SolidColor(picture, {8, 9}), kWhite);
    // Drawing again with scents shown brings back S (glyph 19) and T (glyph 20), black on the
    // white egg.
    Draw();
    EXPECT_EQ(CellInk(picture, {9, 9}, kBlack, kLetterOnBlack), Glyph(19));
    EXPECT_EQ(CellInk(picture, {8, 9}, kWhite, kBlack), Glyph(20));
}

TEST_F(FieldRendererTest, RandomColoursAreReadBackFromThePicture) {
    const TCell antCell{30, 31};
    const TCell eggCell{31, 30};
    PlaceAnt(arena, antCell, 11, 100, 1); // the right-hand mark covers the read-back pixel
    AddEgg(arena, eggCell, 11, 6);
    SetScent(eggCell, 'Z');
    for (int drawing = 0; drawing < 3; ++drawing) {
        SCOPED_TRACE(::testing::Message() << "drawing " << drawing);
        // Two drawings of frame 40, then one of frame 41: each drawing starts
        // the random colours from its frame's number, and the ant pass comes
        // first, then the eggs, three draws each.
        arena.StepCount = 40 + drawing / 2;
        // A fresh source seeded with the same frame number replays the renderer's draws. Drawings
        // 0 and 1 therefore share their colours, and drawing 2 gets new ones.
        RandomSource draws(static_cast<uint32_t>(arena.StepCount));
        const TColor ant = ScaleColor(0, 0, 0, 255, draws);
        const TColor egg = ScaleColor(0, 0, 0, 127, draws);
        Draw();
        EXPECT_EQ(CellInk(picture, antCell, ant, InverseColor(ant)), Glyph(28));
        // The egg's letter is the inverse of its colour scaled by 192, as for fixed team colours.
        EXPECT_EQ(CellInk(picture, eggCell, egg, ScaleColorValue(InverseColor(egg), 192)),
                  Glyph(26));
    }
}

TEST_F(FieldRendererTest, NothingOfThePreviousDrawingSurvives) {
    PlaceAnt(arena, {0, 0}, 0, 100, 0);
    AddEgg(arena, {1, 1}, 5, 0);
    SetScent({2, 2}, 'W');
    Draw();
    arena.RemoveAnts();
    arena.EggList.Clear();
    SetScent({2, 2}, kNoScent);
    Draw();
    const uint8_t *bytes = picture.Data();
    const size_t size = static_cast<size_t>(Picture::kBytesPerLine) * Picture::kHeight;
    // Black ground with amount 0 is all-zero bytes, so any pixel left from the first drawing would
    // show here.
    EXPECT_TRUE(std::all_of(bytes, bytes + size, [](uint8_t byte) { return byte == 0; }));
}

TEST(FieldRendererWithoutGround, ArenaNeverGeneratedIsDrawnBlack) {
    Arena arena;
    Picture picture;
    // Filling the picture white first means the black cells can only come from DrawField painting
    // a field that has no ground.
    picture.FillRect(0, 0, Picture::kWidth, Picture::kHeight, kWhite);
    DrawField(arena, false, picture);
    for (const TCell cell : {TCell{0, 0}, TCell{63, 0}, TCell{17, 45}, TCell{63, 63}}) {
        EXPECT_EQ(SolidColor(picture, cell), kBlack);
    }
}

} // namespace
} // namespace formicor::test
