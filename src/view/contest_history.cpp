/*
 * Keeps a bounded series of frame samples for a contest, sparser the longer it runs. Record
 * overwrites the newest sample until a stride of frames separates the last two. When the capacity
 * is passed, Thin halves the samples and doubles the stride. revision_ changes on every Reset and
 * Record, so readers can tell that the series changed.
 */
#include "contest_history.h"

#include <algorithm>
#include <utility>

namespace formicor {

// Capacity is at least 4, and the reserve leaves room for the one extra sample held just before
// thinning.
ContestHistory::ContestHistory(size_t capacity) : capacity_(std::max<size_t>(capacity, 4)) {
    samples_.reserve(capacity_ + 1);
}

void ContestHistory::Reset(std::vector<HistoryColony> colonies) {
    colonies_ = std::move(colonies);
    samples_.clear();
    stride_ = 1;
    ++revision_;
}

// The latest sample stands in for every frame since the one kept before it
// until a whole stride has passed.
void ContestHistory::Record(int32_t frame, const TColonyTotals &totals,
                            const TColonyStatistics &statistics) {
    const FrameSample sample{frame, totals, statistics};
    const size_t count = samples_.size();
    // For example, with stride 2 and last frames 10 and 11, frame 12 replaces 11. Then 10 and 12
    // are a stride apart, so frame 13 is appended.
    if (count >= 2 && samples_[count - 1].Frame - samples_[count - 2].Frame < stride_) {
        samples_.back() = sample;
    } else {
        samples_.push_back(sample);
    }
    if (samples_.size() > capacity_) {
        Thin();
    }
    ++revision_;
}

void ContestHistory::Thin() {
    const FrameSample latest = samples_.back();
    size_t kept = 0;
    // Keeps the even-indexed samples. With five samples, indices 0, 2 and 4 remain. With an even
    // count the newest is dropped here and appended again below.
    for (size_t i = 0; i < samples_.size(); i += 2) {
        samples_[kept++] = samples_[i];
    }
    samples_.resize(kept);
    if (samples_.back().Frame != latest.Frame) {
        samples_.push_back(latest);
    }
    stride_ *= 2;
}

} // namespace formicor
