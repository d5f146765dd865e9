#pragma once

#include "text_lines.h"

#include <optional>

namespace formicor {

class Arena;

// The cell inspector for the pointer at pixel (pixelX, pixelY) of the field:
// coordinates, the ant, the eggs, the scent and the ground, each line with
// its colour. A position outside the field gives nullopt: it is ignored and
// the inspector keeps its text.
std::optional<TextLines> BuildInspectorText(Arena &arena, int pixelX, int pixelY);

} // namespace formicor
