#pragma once

#include "glyph_rows.h"

#include "view/picture.h"
#include <formicor/plugin_api.h>

#include <optional>

namespace formicor::test {

// The ink pattern of the 8 x 8 block whose top left pixel is (left, top):
// every pixel must be either background or ink, else nullopt.
std::optional<GlyphRows> InkRows(const Picture &picture, int left, int top, TColor background,
                                 TColor ink);

// InkRows of the block of a field cell.
std::optional<GlyphRows> CellInk(const Picture &picture, const TCell &cell, TColor background,
                                 TColor ink);

// The colour of a cell painted in one colour only, else nullopt.
std::optional<TColor> SolidColor(const Picture &picture, const TCell &cell);

} // namespace formicor::test
