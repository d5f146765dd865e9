/*
 * Steps through the fixed rate table of FrameSpeed and turns the current step into a timer period,
 * a readable rate and the window caption.
 */
#include "frame_speed.h"

#include <iterator>

namespace formicor {

namespace {

constexpr int kStepCount = static_cast<int>(std::size(FrameSpeed::kRates));

} // namespace

int32_t FrameSpeed::IntervalMs() const {
    // Integer division: 50 frames/s gives a 20 ms period, and the fastest step's rate of 0 gives 0
    // instead of dividing by zero.
    return Rate() == 0 ? 0 : 1000 / Rate();
}

bool FrameSpeed::Faster() {
    if (step_ + 1 >= kStepCount) {
        return false;
    }
    ++step_;
    return true;
}

bool FrameSpeed::Slower() {
    if (step_ == 0) {
        return false;
    }
    --step_;
    return true;
}

std::string FrameSpeed::Describe() const {
    if (Rate() == 0) {
        return "fastest";
    }
    return std::to_string(Rate()) + (Rate() == 1 ? " frame/s" : " frames/s");
}

std::string WindowCaption(const FrameSpeed &speed, bool paused) {
    std::string caption = "Formicor v2";
    if (!speed.IsDefault()) {
        caption += " - " + speed.Describe();
    }
    if (paused) {
        caption += " - paused";
    }
    return caption;
}

} // namespace formicor
