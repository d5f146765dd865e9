#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace formicor::cli {

// A "frame F of N" line on a terminal, rewritten in place a few times a
// second. Anything else written to the terminal must call Hide first.
class ProgressLine {
  public:
    // Shows nothing unless enabled (standard error is a terminal).
    ProgressLine(std::FILE *terminal, bool enabled, int32_t lastFrame);

    void Update(int32_t frame);
    void Hide();

  private:
    using Clock = std::chrono::steady_clock;
    std::FILE *terminal_;
    bool enabled_;
    int32_t lastFrame_;
    Clock::time_point due_;
    size_t shownWidth_ = 0;
};

} // namespace formicor::cli
