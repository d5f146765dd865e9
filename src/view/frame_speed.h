#pragma once

#include <cstdint>
#include <string>

namespace formicor {

// The frame rates a window offers, stepped up and down from 10 frames a
// second: 1, 2, 5, 10, 20, 50 and as fast as frames can be drawn.
class FrameSpeed {
  public:
    // Frames a second at each step; 0 stands for as fast as it can draw.
    static constexpr int32_t kRates[] = {1, 2, 5, 10, 20, 50, 0};
    static constexpr int kDefaultStep = 3;

    // The frame timer's period: 1000 / rate milliseconds, 0 at the fastest.
    int32_t IntervalMs() const;
    // 0 at the fastest step.
    int32_t Rate() const { return kRates[step_]; }
    bool IsDefault() const { return step_ == kDefaultStep; }

    // One step faster or slower; false when already at the end.
    bool Faster();
    bool Slower();
    // Back to 10 frames a second.
    void Reset() { step_ = kDefaultStep; }

    // "1 frame/s", "50 frames/s" or "fastest".
    std::string Describe() const;

  private:
    int step_ = kDefaultStep;
};

// The window's caption: the plain name at the default speed while running,
// else the name followed by the speed and, while paused, "paused", each after
// " - " ("Formicor v2 - 50 frames/s - paused").
std::string WindowCaption(const FrameSpeed &speed, bool paused);

} // namespace formicor
