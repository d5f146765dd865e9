#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace formicor {

// The frame rates the speed keys step through: 1, 2, 5, 10, 20 and 50 frames
// a second, then as fast as the machine goes. 10 a second is the default.
class FrameSpeed {
  public:
    void Faster();
    void Slower();
    void Reset() { index_ = kDefaultIndex; }

    bool IsFastest() const { return index_ == kRates.size(); }
    bool IsDefault() const { return index_ == kDefaultIndex; }
    // The timer's interval; the fastest speed asks for the shortest one.
    unsigned IntervalMs() const;
    // "20 frames/s" or "fastest".
    std::string Describe() const;

  private:
    static constexpr std::array<unsigned, 6> kRates{1, 2, 5, 10, 20, 50};
    static constexpr size_t kDefaultIndex = 3;
    size_t index_ = kDefaultIndex;
};

// The window's caption: "Formicor v2" at the default speed and not paused,
// else followed by the speed and the paused state.
std::string WindowCaption(const FrameSpeed &speed, bool paused);

} // namespace formicor
