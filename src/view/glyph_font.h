#pragma once

#include "core/world/color.h"

#include <array>
#include <cstdint>

namespace formicor {

class Picture;

constexpr int kGlyphCount = 30;
constexpr int kGlyphSize = 8;

// The 30 glyphs: letters A..Z (1..26) and the four heading marks (27..30),
// each 64 pixel bytes row by row; a byte with bit 0x20 clear is ink.
extern const std::array<std::array<char, kGlyphSize * kGlyphSize>, kGlyphCount> GlyphFont;

// The glyph (1..30) a code selects: code AND 0x9F when that lies in 1..30,
// else 0 (none).
int GlyphForCode(uint8_t code);

// Sets every ink pixel of the selected glyph at (x, y) to color; a code that
// selects no glyph draws nothing, and ink falling outside the picture is
// left out.
void DrawGlyph(uint8_t code, int x, int y, Picture &target, TColor color);

} // namespace formicor
