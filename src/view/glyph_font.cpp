/*
 * Builds the font table at compile time from rows of text and draws its glyphs into a Picture.
 * Glyph turns eight row strings into one 64-byte array, GlyphForCode folds a byte code onto a
 * glyph number, and DrawGlyph uses that number to set ink pixels one by one. Table entry n - 1
 * holds glyph n, which leaves 0 free to mean no glyph.
 */
#include "glyph_font.h"

#include "picture.h"

namespace formicor {

namespace {

using GlyphRow = char[kGlyphSize + 1];

// One glyph from its eight rows of text, top to bottom: "W" ink, "i" blank.
consteval std::array<char, kGlyphSize * kGlyphSize> Glyph(const GlyphRow &r0, const GlyphRow &r1,
                                                          const GlyphRow &r2, const GlyphRow &r3,
                                                          const GlyphRow &r4, const GlyphRow &r5,
                                                          const GlyphRow &r6, const GlyphRow &r7) {
    // Each parameter is a reference to an array of nine chars, so only an eight-character literal
    // binds; a row of any other length fails to compile instead of shifting the pixels after it.
    const char *rows[kGlyphSize] = {r0, r1, r2, r3, r4, r5, r6, r7};
    std::array<char, kGlyphSize * kGlyphSize> pixels{};
    // Rows run top to bottom and columns left to right, the same order DrawGlyph reads back.
    for (int row = 0; row < kGlyphSize; ++row) {
        for (int column = 0; column < kGlyphSize; ++column) {
            // Only the first eight chars of a row are copied and its terminating null is left
            // behind; pixel (row, column) lands at row * 8 + column, so row 2, column 3 is byte
            // 19.
            pixels[row * kGlyphSize + column] = rows[row][column];
        }
    }
    return pixels;
}

// In ASCII 'i' (0x69) has this bit set and 'W' (0x57) has it clear, which lets DrawGlyph tell
// blank from ink with one mask.
constexpr char kBlankBit = 0x20;

} // namespace

// clang-format off
const std::array<std::array<char, kGlyphSize * kGlyphSize>, kGlyphCount> GlyphFont = {{
    // 1: letter A
    Glyph("iiiiiiii",
          "iiWWWWii",
          "iWiiiiWi",
          "iWiiiiWi",
          "iWWWWWWi",
          "iWiiiiWi",
          "iWiiiiWi",
          "iiiiiiii"),
    // 2: letter B
    Glyph("iiiiiiii",
          "iWWWWiii",
          "iWiiiWii",
          "iWWWWiii",
          "iWiiiWii",
          "iWiiiWii",
          "iWWWWiii",
          "iiiiiiii"),
    // 3: letter C
    Glyph("iiiiiiii",
          "iiWWWWii",
          "iWiiiiWi",
          "iWiiiiii",
          "iWiiiiii",
          "iWiiiiWi",
          "iiWWWWii",
          "iiiiiiii"),
    // 4: letter D
    Glyph("iiiiiiii",
          "iWWWWWii",
          "iWiiiiWi",
          "iWiiiiWi",
          "iWiiiiWi",
          "iWiiiiWi",
          "iWWWWWii",
          "iiiiiiii"),
    // 5: letter E
    Glyph("iiiiiiii",
          "iWWWWWWi",
          "iWiiiiii",
          "iWWWWWii",
          "iWiiiiii",
          "iWiiiiii",
          "iWWWWWWi",
          "iiiiiiii"),
    // 6: letter F
    Glyph("iiiiiiii",
          "iWWWWWWi",
          "iWiiiiii",
          "iWWWWWii",
          "iWiiiiii",
          "iWiiiiii",
          "iWiiiiii",
          "iiiiiiii"),
    // 7: letter G
    Glyph("iiiiiiii",
          "iiWWWWii",
          "iWiiiiWi",
          "iWiiiiii",
          "iWiiWWWi",
          "iWiiiiWi",
          "iiWWWWii",
          "iiiiiiii"),
    // 8: letter H
    Glyph("iiiiiiii",
          "iWiiiiWi",
          "iWiiiiWi",
          "iWWWWWWi",
          "iWiiiiWi",
          "iWiiiiWi",
          "iWiiiiWi",
          "iiiiiiii"),
    // 9: letter I
    Glyph("iiiiiiii",
          "iWWWWWWi",
          "iiiWWiii",
          "iiiWWiii",
          "iiiWWiii",
          "iiiWWiii",
          "iWWWWWWi",
          "iiiiiiii"),
    // 10: letter J
    Glyph("iiiiiiii",
          "iWWWWWWi",
          "iiiiiiWi",
          "iiiiiiWi",
          "iiiiiiWi",
          "iWiiiiWi",
          "iiWWWWii",
          "iiiiiiii"),
    // 11: letter K
    Glyph("iiiiiiii",
          "iWiiiWii",
          "iWiiWiii",
          "iWWWiiii",
          "iWiiWiii",
          "iWiiiWii",
          "iWiiiiWi",
          "iiiiiiii"),
    // 12: letter L
    Glyph("iiiiiiii",
          "iWiiiiii",
          "iWiiiiii",
          "iWiiiiii",
          "iWiiiiii",
          "iWiiiiii",
          "iWWWWWWi",
          "iiiiiiii"),
    // 13: letter M
    Glyph("iiiiiiii",
          "WiiiiiiW",
          "WWiiiiWW",
          "WiWiiWiW",
          "WiiWWiiW",
          "WiiiiiiW",
          "WiiiiiiW",
          "iiiiiiii"),
    // 14: letter N
    Glyph("iiiiiiii",
          "iWiiiiWi",
          "iWWiiiWi",
          "iWiWiiWi",
          "iWiiWiWi",
          "iWiiiWWi",
          "iWiiiiWi",
          "iiiiiiii"),
    // 15: letter O
    Glyph("iiiiiiii",
          "iiWWWWii",
          "iWiiiiWi",
          "iWiiiiWi",
          "iWiiiiWi",
          "iWiiiiWi",
          "iiWWWWii",
          "iiiiiiii"),
    // 16: letter P
    Glyph("iiiiiiii",
          "iWWWWWii",
          "iWiiiiWi",
          "iWWWWWii",
          "iWiiiiii",
          "iWiiiiii",
          "iWiiiiii",
          "iiiiiiii"),
    // 17: letter Q
    Glyph("iiiiiiii",
          "iiWWWWii",
          "iWiiiiWi",
          "iWiiiiWi",
          "iWiiWiWi",
          "iWiiiWWi",
          "iiWWWWWi",
          "iiiiiiii"),
    // 18: letter R
    Glyph("iiiiiiii",
          "iWWWWWii",
          "iWiiiiWi",
          "iWWWWWii",
          "iWiiWiii",
          "iWiiiWii",
          "iWiiiiWi",
          "iiiiiiii"),
    // 19: letter S
    Glyph("iiiiiiii",
          "iiWWWWWi",
          "iWiiiiii",
          "iiWWiiii",
          "iiiiWWii",
          "iiiiiiWi",
          "iWWWWWii",
          "iiiiiiii"),
    // 20: letter T
    Glyph("iiiiiiii",
          "iWWWWWWi",
          "iiiWWiii",
          "iiiWWiii",
          "iiiWWiii",
          "iiiWWiii",
          "iiiWWiii",
          "iiiiiiii"),
    // 21: letter U
    Glyph("iiiiiiii",
          "iWiiiiWi",
          "iWiiiiWi",
          "iWiiiiWi",
          "iWiiiiWi",
          "iWiiiiWi",
          "iiWWWWii",
          "iiiiiiii"),
    // 22: letter V
    Glyph("iiiiiiii",
          "iWiiiiWi",
          "iWiiiiWi",
          "iWiiiiWi",
          "iWiiiiWi",
          "iiWiiWii",
          "iiiWWiii",
          "iiiiiiii"),
    // 23: letter W
    Glyph("iiiiiiii",
          "WiiiiiiW",
          "WiiiiiiW",
          "WiiiWiiW",
          "WiiiWiiW",
          "iWiWiWiW",
          "iiWiiiWi",
          "iiiiiiii"),
    // 24: letter X
    Glyph("iiiiiiii",
          "iWiiiiWi",
          "iiWiiWii",
          "iiiWWiii",
          "iiiWWiii",
          "iiWiiWii",
          "iWiiiiWi",
          "iiiiiiii"),
    // 25: letter Y
    Glyph("iiiiiiii",
          "iWiiiiWi",
          "iiWiiWii",
          "iiiWWiii",
          "iiiWWiii",
          "iiiWWiii",
          "iiiWWiii",
          "iiiiiiii"),
    // 26: letter Z
    Glyph("iiiiiiii",
          "iWWWWWWi",
          "iiiiiWii",
          "iiiiWiii",
          "iiiWiiii",
          "iiWiiiii",
          "iWWWWWWi",
          "iiiiiiii"),
    // 27: heading mark up
    Glyph("iiiWWiii",
          "iiWiiWii",
          "iiWiiWii",
          "iiiiiiii",
          "iiiiiiii",
          "iiiiiiii",
          "iiiiiiii",
          "iiiiiiii"),
    // 28: heading mark right
    Glyph("iiiiiiii",
          "iiiiiiii",
          "iiiiiWWi",
          "iiiiiiiW",
          "iiiiiiiW",
          "iiiiiWWi",
          "iiiiiiii",
          "iiiiiiii"),
    // 29: heading mark down
    Glyph("iiiiiiii",
          "iiiiiiii",
          "iiiiiiii",
          "iiiiiiii",
          "iiiiiiii",
          "iiWiiWii",
          "iiWiiWii",
          "iiiWWiii"),
    // 30: heading mark left
    Glyph("iiiiiiii",
          "iiiiiiii",
          "iWWiiiii",
          "Wiiiiiii",
          "Wiiiiiii",
          "iWWiiiii",
          "iiiiiiii",
          "iiiiiiii"),
}};
// clang-format on

int GlyphForCode(uint8_t code) {
    // Masking with 0x9F clears bits 0x20 and 0x40, so upper and lower case fold together: 'A'
    // (0x41) and 'a' (0x61) both give 1, and 'Z' (0x5A) gives 26. Bit 0x80 survives, so 0xC1 gives
    // 0x81 = 129, beyond the table.
    const int glyph = code & 0x9F;
    // Codes that reduce to 0 or to 31 and above select nothing; 0 is the no-glyph result because
    // no table entry stands for it.
    return glyph >= 1 && glyph <= kGlyphCount ? glyph : 0;
}

void DrawGlyph(uint8_t code, int x, int y, Picture &target, TColor color) {
    const int glyph = GlyphForCode(code);
    // Returning here also keeps glyph - 1 below from indexing the table at -1.
    if (glyph == 0) {
        return;
    }
    // Glyph numbers start at 1, the table at 0.
    const auto &pixels = GlyphFont[glyph - 1];
    // (x, y) is the glyph's top-left pixel; DrawField passes a cell's corner, so the 8 by 8 glyph
    // covers exactly one cell.
    for (int row = 0; row < kGlyphSize; ++row) {
        for (int column = 0; column < kGlyphSize; ++column) {
            const bool ink = (pixels[row * kGlyphSize + column] & kBlankBit) == 0;
            // Each pixel is clipped on its own, so a glyph partly off the picture still draws its
            // visible part; blank pixels are not written, so the glyph overlays what was painted
            // beneath.
            if (ink && Picture::Contains(x + column, y + row)) {
                target.SetPixel(x + column, y + row, color);
            }
        }
    }
}

} // namespace formicor
