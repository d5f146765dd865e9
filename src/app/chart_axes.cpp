/*
 * Picks round steps and ranges for the chart axes: RoundStep chooses the step, SetTicks anchors
 * the ticks at zero so they land on its multiples, and the Span functions widen the range before
 * applying both.
 */
#include "chart_axes.h"

#include <QValueAxis>

#include <algorithm>

namespace formicor {

namespace {

// Whole-number ticks never repeat a label, so the frame axis spans at least
// this many frames and the value axis at least one step.
constexpr int32_t kMinFrameSpan = 10;
constexpr int kFrameParts = 6;
constexpr int kValueParts = 5;

// Rounds toward minus infinity, where integer division truncates toward zero: FloorTo(-7, 5) has
// quotient -1 and remainder -2, so it gives -10.
int64_t FloorTo(int64_t value, int64_t step) {
    const int64_t quotient = value / step;
    return (value % step != 0 && value < 0 ? quotient - 1 : quotient) * step;
}

int64_t CeilTo(int64_t value, int64_t step) {
    return -FloorTo(-value, step);
}

void SetTicks(QValueAxis &axis, int64_t step) {
    axis.setTickType(QValueAxis::TicksDynamic);
    axis.setTickAnchor(0);
    axis.setTickInterval(static_cast<double>(step));
    axis.setMinorTickCount(0);
}

} // namespace

int64_t RoundStep(int64_t span, int parts) {
    for (const int64_t step : {1, 2, 5}) {
        if (span <= step * parts) {
            return step;
        }
    }
    // Past 5 the candidates run 10, 20, 25, 50, then 100, 200, 250, 500 and so on; span 100 in 5
    // parts gives 20.
    for (int64_t power = 10;; power *= 10) {
        for (const int64_t step : {power, 2 * power, 5 * power / 2, 5 * power}) {
            if (span <= step * parts) {
                return step;
            }
        }
    }
}

void SpanFrameAxis(QValueAxis &axis, int32_t first, int32_t last) {
    const int64_t end = std::max<int64_t>(last, int64_t{first} + kMinFrameSpan);
    SetTicks(axis, RoundStep(end - first, kFrameParts));
    axis.setRange(first, static_cast<double>(end));
}

void SpanValueAxis(QValueAxis &axis, int32_t low, int32_t high) {
    const int64_t step = RoundStep(std::max<int64_t>(int64_t{high} - low, 1), kValueParts);
    const int64_t bottom = FloorTo(low, step);
    // At least one step is kept: low = high = 0 gives step 1, bottom 0 and top 1.
    const int64_t top = std::max(CeilTo(high, step), bottom + step);
    SetTicks(axis, step);
    axis.setRange(static_cast<double>(bottom), static_cast<double>(top));
}

} // namespace formicor
