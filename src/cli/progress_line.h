#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace formicor::cli {

// How far a run is, "frame F of N (P%)", on standard error. On a terminal it
// is one line rewritten in place a few times a second; anything else written
// to the terminal must call Hide first. Elsewhere (a file, a pipe) a long run
// writes it as a line of its own every kLogInterval, and a run shorter than
// that writes nothing.
class ProgressLine {
  public:
    static constexpr std::chrono::seconds kLogInterval{10};

    ProgressLine(std::FILE *stream, bool terminal, int32_t lastFrame);

    void Update(int32_t frame);
    void Hide();

  private:
    using Clock = std::chrono::steady_clock;
    std::FILE *stream_;
    bool terminal_;
    int32_t lastFrame_;
    Clock::time_point due_;
    size_t shownWidth_ = 0;
};

} // namespace formicor::cli
