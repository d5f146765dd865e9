/*
 * Reads painted field cells back from a Picture. InkRows scans an 8 × 8 pixel block into bit rows,
 * and CellInk finds a cell's block at (X·8, Y·8). SolidColor reuses CellInk with the block's first
 * pixel as both colours.
 */
#include "cell_probe.h"

namespace formicor::test {

std::optional<GlyphRows> InkRows(const Picture &picture, int left, int top, TColor background,
                                 TColor ink) {
    GlyphRows rows{};
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            const TColor pixel = picture.Pixel(left + column, top + row);
            if (pixel == ink && pixel != background) {
                // Column 0 is the high bit, e.g. column 3 sets 0x10.
                rows[row] |= static_cast<uint8_t>(0x80U >> column);
            } else if (pixel != background) {
                return std::nullopt;
            }
        }
    }
    return rows;
}

std::optional<GlyphRows> CellInk(const Picture &picture, const TCell &cell, TColor background,
                                 TColor ink) {
    return InkRows(picture, cell.X * 8, cell.Y * 8, background, ink);
}

std::optional<TColor> SolidColor(const Picture &picture, const TCell &cell) {
    const TColor first = picture.Pixel(cell.X * 8, cell.Y * 8);
    // With ink equal to background no bit is ever set, and any other colour gives nullopt, which
    // never equals kNoInk.
    if (CellInk(picture, cell, first, first) != kNoInk) {
        return std::nullopt;
    }
    return first;
}

} // namespace formicor::test
