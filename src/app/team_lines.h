#pragma once

#include <QPen>

namespace formicor {

// The pen of a colony's line in a chart: its team colour, and a dash pattern
// that sets it apart from the teams of like colours.
QPen TeamLinePen(int team);

} // namespace formicor
