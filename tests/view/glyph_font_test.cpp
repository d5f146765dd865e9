/*
 * Checks the 8×8 glyph font two ways: the packed row bytes in kGlyphRows must match the character
 * art in GlyphFont, and DrawGlyph must paint exactly those bits. It also pins how GlyphForCode
 * maps every byte 0..255 to a glyph number, with 0 meaning none. Further tests check that blank
 * pixels leave the picture as it was and that ink falling outside the picture is left out.
 */
#include "cell_probe.h"
#include "glyph_rows.h"
#include "view/glyph_font.h"
#include "view/picture.h"

#include <gtest/gtest.h>

namespace formicor::test {
namespace {

constexpr TColor kBlack = PackColor(0, 0, 0);
constexpr TColor kInk = PackColor(10, 200, 30);

// Rebuilds a glyph's eight row bytes from its 64-character art, read row by row with the leftmost
// pixel in the top bit; 'W' is ink, 'i' is blank, and any other character fails the test. Glyphs
// are numbered from 1, so glyph 1 is GlyphFont[0]. Example: a row reading WiiiiiiW gives 0x80 |
// 0x01 = 0x81.
GlyphRows RowBytesOf(int glyph) {
    GlyphRows rows{};
    const auto &pixels = GlyphFont[glyph - 1];
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            const char pixel = pixels[row * 8 + column];
            EXPECT_TRUE(pixel == 'W' || pixel == 'i') << "glyph " << glyph;
            if (pixel == 'W') {
                rows[row] |= static_cast<uint8_t>(0x80U >> column);
            }
        }
    }
    return rows;
}

TEST(GlyphFontTest, TableHoldsTheRowsOfEveryGlyph) {
    for (int glyph = 1; glyph <= kGlyphCount; ++glyph) {
        EXPECT_EQ(RowBytesOf(glyph), kGlyphRows[glyph - 1]) << "glyph " << glyph;
    }
}

TEST(GlyphFontTest, DrawGlyphSetsExactlyTheInkPixels) {
    for (uint8_t glyph = 1; glyph <= kGlyphCount; ++glyph) {
        Picture picture;
        // Drawing at (16, 24), away from every edge, leaves room for the four neighbouring 8×8
        // blocks that are checked for stray ink below.
        DrawGlyph(glyph, 16, 24, picture, kInk);
        EXPECT_EQ(InkRows(picture, 16, 24, kBlack, kInk), kGlyphRows[glyph - 1])
            << "glyph " << int{glyph};
        // Nothing outside the 8 x 8 block.
        EXPECT_EQ(InkRows(picture, 8, 24, kBlack, kInk), kNoInk);
        EXPECT_EQ(InkRows(picture, 24, 24, kBlack, kInk), kNoInk);
        EXPECT_EQ(InkRows(picture, 16, 16, kBlack, kInk), kNoInk);
        EXPECT_EQ(InkRows(picture, 16, 32, kBlack, kInk), kNoInk);
    }
}

TEST(GlyphFontTest, BlankPixelsKeepWhatWasThere) {
    Picture picture;
    const TColor background = PackColor(7, 8, 9);
    // Only the glyph's own block is filled, so every pixel the glyph leaves blank must still read
    // as this background.
    picture.FillRect(0, 0, 8, 8, background);
    DrawGlyph('M', 0, 0, picture, kInk);
    // 'M' is passed as a code, not a glyph number: 0x4D AND 0x9F is 13, and glyph 13 is
    // kGlyphRows[12], which is index 'M' - 'A'.
    EXPECT_EQ(InkRows(picture, 0, 0, background, kInk), kGlyphRows['M' - 'A']);
}

// A run of consecutive codes; when firstGlyph is not 0, the glyph rises by one with each code of
// the run.
struct CodeCase {
    int first;
    int last;
    int firstGlyph; // 0: no glyph for the whole range
};

// Every code 0..255: code AND 0x9F selects glyph 1..30, nothing else does.
constexpr CodeCase kCodeCases[] = {
    {0, 0, 0},    {1, 30, 1},  {31, 32, 0},  {33, 62, 1},    {63, 64, 0},   {65, 90, 1},
    {91, 94, 27}, {95, 96, 0}, {97, 122, 1}, {123, 126, 27}, {127, 255, 0},
};

TEST(GlyphFontTest, CodesSelectGlyphsByTheirLowFiveBitsBelow128) {
    int covered = 0;
    for (const CodeCase &range : kCodeCases) {
        for (int code = range.first; code <= range.last; ++code, ++covered) {
            // Example: code 97 falls in {97, 122, 1}, so the expected glyph is 1 + 97 - 97 = 1,
            // the same as for code 33 and code 65.
            const int expected = range.firstGlyph == 0 ? 0 : range.firstGlyph + code - range.first;
            EXPECT_EQ(GlyphForCode(static_cast<uint8_t>(code)), expected) << "code " << code;
        }
    }
    // A gap or an overlap between the ranges moves this count away from 256.
    EXPECT_EQ(covered, 256);
}

TEST(GlyphFontTest, CodeSelectingNoGlyphDrawsNothing) {
    // These codes come from each range of kCodeCases that selects no glyph, several of them at or
    // above 128.
    for (const int code : {0, 31, 32, 95, 127, 128, 155, 193, 255}) {
        Picture picture;
        DrawGlyph(static_cast<uint8_t>(code), 0, 0, picture, kInk);
        EXPECT_EQ(InkRows(picture, 0, 0, kBlack, kInk), kNoInk) << "code " << code;
    }
}

TEST(GlyphFontTest, InkOutsideThePictureIsLeftOut) {
    Picture picture;
    // At (508, 508) only the glyph's top-left 4×4 pixels land inside the picture; at (-4, -4) only
    // its bottom-right 4×4 pixels land inside, at (0..3, 0..3).
    DrawGlyph('M', 508, 508, picture, kInk);
    DrawGlyph('M', -4, -4, picture, kInk);
    // Only the columns and rows that fall inside are drawn.
    EXPECT_EQ(picture.Pixel(508, 509), kInk); // row 1 of "M": 0x81, column 0
    EXPECT_EQ(picture.Pixel(509, 510), kInk); // row 2: 0xC3, column 1
    EXPECT_EQ(picture.Pixel(3, 0), kInk);     // row 4: 0x99, column 7
    EXPECT_EQ(picture.Pixel(0, 0), kInk);     // row 4: column 4
    EXPECT_EQ(picture.Pixel(1, 0), kBlack);   // row 4: column 5
}

} // namespace
} // namespace formicor::test
