/*
 * Decides when a match is stuck: the time since its last progress, a change of the page's call
 * count or a Told, is checked against the bound that applies to what it does now.
 */
#include "progress_watch.h"

#include <algorithm>

namespace formicor::match {

namespace {

int32_t WithMargin(int32_t limitMs) {
    // For example, 500 ms gives 2500 and 5000 ms gives 10000; 0 or less gives 0, no bound.
    return limitMs > 0 ? limitMs + std::max(limitMs, 2000) : 0;
}

} // namespace

ProgressWatch::ProgressWatch(const MatchPage &page, AnswerLimits limits)
    : page_(page), limits_(limits), calls_(page.Site.Calls.load(std::memory_order_relaxed)),
      progress_(Clock::now()) {}

void ProgressWatch::Told() {
    progress_ = Clock::now();
}

int32_t ProgressWatch::BoundMs() const {
    const bool loading =
        page_.Site.Call.load(std::memory_order_relaxed) == static_cast<int32_t>(PluginCall::Load);
    return WithMargin(loading ? limits_.loadMs : limits_.callMs);
}

bool ProgressWatch::Overdue() {
    const uint64_t calls = page_.Site.Calls.load(std::memory_order_relaxed);
    // A changed count resets the clock and is never overdue.
    if (calls != calls_) {
        calls_ = calls;
        progress_ = Clock::now();
        return false;
    }
    const int32_t bound = BoundMs();
    return bound > 0 && Clock::now() - progress_ >= std::chrono::milliseconds(bound);
}

} // namespace formicor::match
