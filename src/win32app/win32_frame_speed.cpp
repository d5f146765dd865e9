/*
 * Steps through the frame rates held in FrameSpeed and turns the current one into a timer
 * interval, a description and the window caption.
 */
#include "win32_frame_speed.h"

namespace formicor {

void FrameSpeed::Faster() {
    // index_ may reach kRates.size(), one past the last rate, which means fastest.
    if (index_ < kRates.size()) {
        ++index_;
    }
}

void FrameSpeed::Slower() {
    if (index_ > 0) {
        --index_;
    }
}

unsigned FrameSpeed::IntervalMs() const {
    // For example, 20 frames a second gives 50 ms, and 1 frame gives 1000 ms.
    return IsFastest() ? 1 : 1000 / kRates[index_];
}

std::string FrameSpeed::Describe() const {
    return IsFastest() ? "fastest" : std::to_string(kRates[index_]) + " frames/s";
}

std::string WindowCaption(const FrameSpeed &speed, bool paused) {
    std::string caption = "Formicor v2";
    if (speed.IsDefault() && !paused) {
        return caption;
    }
    // For example, 20 frames a second while paused gives "Formicor v2 - 20 frames/s, paused".
    caption += " - " + speed.Describe();
    if (paused) {
        caption += ", paused";
    }
    return caption;
}

} // namespace formicor
