#pragma once

#include "match_outcome.h"

#include <vector>

namespace formicor::tournament {

// The place of every slot's colony (1 is best; equal results share a place
// and the next place is skipped). Living colonies rank by their count at the
// last frame, then by energy; a colony that died out ranks below every
// living one, and a later extinction above an earlier one. A colony
// disqualified for a fault ranks below every colony that was not, a later
// disqualification above an earlier one.
std::vector<int> Places(const std::vector<SlotResult> &slots);

// What a colony in place a scores against one in place b: 1, 0.5 or 0.
double PairScore(int placeA, int placeB);

} // namespace formicor::tournament
