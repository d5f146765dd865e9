#pragma once

#include <cstdint>

class QValueAxis;

namespace formicor {

// The smallest round step (1, 2, 2.5 or 5 times a power of ten, and a whole
// number) that cuts span into at most parts steps.
int64_t RoundStep(int64_t span, int parts);

// The frame axis spans first..last, or a few frames when the contest has just
// begun, with its ticks at multiples of a round step.
void SpanFrameAxis(QValueAxis &axis, int32_t first, int32_t last);

// The value axis spans low..high widened to multiples of a round step, with
// its ticks at those multiples.
void SpanValueAxis(QValueAxis &axis, int32_t low, int32_t high);

} // namespace formicor
