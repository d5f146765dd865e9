#pragma once

#include "frame.h"
#include "text_lines.h"

namespace formicor {

class Arena;

// The colony panel: for every loaded team, its name in its packed team colour,
// "  At: " with the count, "  Et: ...; Ea: ..." with the energy sum and the
// average (0 for a colony with no ant and no egg), and an empty line.
TextLines BuildColonyPanelText(const Arena &arena, const TColonyTotals &totals);

} // namespace formicor
