#include "progress_line.h"

#include <string>

namespace formicor::cli {

namespace {
constexpr auto kInterval = std::chrono::milliseconds(250);
} // namespace

ProgressLine::ProgressLine(std::FILE *terminal, bool enabled, int32_t lastFrame)
    : terminal_(terminal), enabled_(enabled), lastFrame_(lastFrame),
      due_(Clock::now() + kInterval) {}

void ProgressLine::Update(int32_t frame) {
    if (!enabled_) {
        return;
    }
    const Clock::time_point now = Clock::now();
    if (now < due_) {
        return;
    }
    due_ = now + kInterval;
    const auto percent = static_cast<int>(static_cast<int64_t>(frame) * 100 / lastFrame_);
    const std::string text = "formicor-run: frame " + std::to_string(frame) + " of " +
                             std::to_string(lastFrame_) + " (" + std::to_string(percent) + "%)";
    std::fputc('\r', terminal_);
    std::fputs(text.c_str(), terminal_);
    shownWidth_ = text.size();
    std::fflush(terminal_);
}

void ProgressLine::Hide() {
    if (shownWidth_ == 0) {
        return;
    }
    std::fputc('\r', terminal_);
    std::fputs(std::string(shownWidth_, ' ').c_str(), terminal_);
    std::fputc('\r', terminal_);
    std::fflush(terminal_);
    shownWidth_ = 0;
}

} // namespace formicor::cli
