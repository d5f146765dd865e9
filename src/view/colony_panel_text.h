#pragma once

#include "core/frame.h"
#include "core/world/teams.h"
#include "text_lines.h"

#include <array>

namespace formicor {

class Arena;

// The colony panel: for every loaded team, its name in its packed team colour,
// "  At: " with the count, "  Et: ...; Ea: ..." with the energy sum and the
// average (0 for a colony with no ant and no egg), and an empty line.
TextLines BuildColonyPanelText(const Arena &arena, const TColonyTotals &totals);

// The same for the teams marked in shown rather than the loaded ones, as a
// recorded contest shows its colonies without their libraries.
TextLines BuildColonyPanelText(const Arena &arena, const TColonyTotals &totals,
                               const std::array<bool, kTeamCount> &shown);

} // namespace formicor
