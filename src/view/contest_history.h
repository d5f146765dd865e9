#pragma once

#include "core/frame.h"
#include "core/world/colony_statistics.h"
#include "core/world/team_id.h"

#include <cstdint>
#include <string>
#include <vector>

namespace formicor {

// A colony taking part in the recorded contest.
struct HistoryColony {
    TeamId Team = 0;
    std::string Name;
    bool operator==(const HistoryColony &) const = default;
};

// The figures of every team at the end of one frame.
struct FrameSample {
    int32_t Frame = 0;
    TColonyTotals Totals{};
    TColonyStatistics Statistics{};
};

// How the colonies of one contest fared frame by frame, fed once a frame by
// whoever runs or replays the contest. Memory stays bounded: when the samples
// fill the capacity, every other one is dropped and from then on frames are
// sampled half as often; the latest frame is always kept.
class ContestHistory {
  public:
    static constexpr size_t kDefaultCapacity = 2048;

    explicit ContestHistory(size_t capacity = kDefaultCapacity);

    // Forgets every sample; colonies are the ones of the new contest.
    void Reset(std::vector<HistoryColony> colonies);
    // The end of one frame.
    void Record(int32_t frame, const TColonyTotals &totals, const TColonyStatistics &statistics);

    const std::vector<HistoryColony> &Colonies() const { return colonies_; }
    const std::vector<FrameSample> &Samples() const { return samples_; }
    // Frames between kept samples (the latest one aside).
    int32_t Stride() const { return stride_; }
    // Rises with every change, so that a view redraws only when needed.
    uint64_t Revision() const { return revision_; }

  private:
    void Thin();

    size_t capacity_;
    std::vector<HistoryColony> colonies_;
    std::vector<FrameSample> samples_;
    int32_t stride_ = 1;
    uint64_t revision_ = 0;
};

} // namespace formicor
